#pragma once
// The ad service before an ad network is attached: no interstitial may ever be shown, so every request
// answers false at once. The ad manager replaces it when it exists (Services::SetAds).
#include "platform/services/AdsService.h"

class LocalAds final : public AdsService {
public:
    bool ShowInterstitial(std::function<void(bool shown)> onClosed) override;
    // Requests answered since the last Reset.
    int interstitialRequests() const { return _interstitialRequests; }
    void Reset() { _interstitialRequests = 0; }

private:
    int _interstitialRequests = 0;
};
