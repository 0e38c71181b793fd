#include "platform/services/LocalAds.h"

bool LocalAds::ShowInterstitial(std::function<void(bool shown)> onClosed) {
    ++_interstitialRequests;
    if (onClosed) onClosed(false);
    return false;
}
