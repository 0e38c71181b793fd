#pragma once
// The ad SDK as the game's flow sees it. Only the interstitial request of a restart is here so far.
#include <functional>

class AdsService {
public:
    virtual ~AdsService() = default;
    // Shows an interstitial if one may be shown now. Returns whether one was started. onClosed is called
    // with false at once when none may be shown, or with true when the shown one closes.
    virtual bool ShowInterstitial(std::function<void(bool shown)> onClosed) = 0;
};
