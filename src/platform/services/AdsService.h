#pragma once
// The ad SDK as the game sees it: initialise with an application key, one banner, interstitials and
// rewarded videos, and the events the network reports back to its listeners. Events are delivered on
// the main thread during a frame, never inside the call that caused them (a show answers first, its ad
// opens in a later frame).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// One ad shown to the player, as the network reports it for revenue tracking.
struct AdImpression {
    std::string adNetwork;
    std::string instanceName;
    std::string adUnit;            // "banner", "interstitial" or "rewarded_video"
    std::optional<double> revenue; // nothing when the network reports none
};

class AdsListener {
public:
    enum class RewardedResult { Failed, Skipped, Finished };
    static std::string_view ResultName(RewardedResult result);

    virtual void OnAdSdkInitialized() {}
    virtual void OnAdLoaded() {}
    virtual void OnAdLoadFailed(const std::string& /*message*/) {}
    virtual void OnInterstitialOpened() {}
    virtual void OnInterstitialClosed() {}
    virtual void OnRewardedShown() {}
    // A rewarded video's close comes before its result.
    virtual void OnRewardedClosed() {}
    virtual void OnRewardedResult(RewardedResult /*result*/) {}
    // nullptr when the network has no data for an impression.
    virtual void OnImpression(const AdImpression* /*impression*/) {}

protected:
    ~AdsListener() = default;
};

class AdsService {
public:
    virtual ~AdsService() = default;

    // A listener hears every event from its registration until its removal (also in mid-delivery).
    virtual void AddListener(AdsListener* listener) = 0;
    virtual void RemoveListener(AdsListener* listener) = 0;

    // The network's own name, as impression reports give it.
    virtual std::string PlatformName() const = 0;
    // The key is handed to the network only; it is never logged.
    virtual void Initialize(const std::string& appKey) = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;
};

// The game's ad facade (the ad manager) as the game folders below monetisation/ reach it: the level flow
// asks for an interstitial on a restart, the offers for rewarded ads. The ad manager registers itself
// while it lives.
class AdDisplay {
public:
    // What a rewarded ad is watched for (reported with it).
    enum class RewardedTypes { Upgrade = 0, Offer = 1, Popup = 2 };

    // true if an interstitial was started; action gets false at once when none may be shown, true
    // when the shown one closes.
    virtual bool DisplayInterstitialAd(std::function<void(bool)> action) = 0;
    // true if a rewarded ad was started; action gets false at once when none can be shown, later true
    // if the ad was watched to the end, false if not.
    virtual bool DisplayRewardedAd(const std::string& logId, std::function<void(bool)> action,
                                   RewardedTypes rewardedType) = 0;
    // The registered facade, or nullptr.
    static AdDisplay* Current() { return _current; }

protected:
    ~AdDisplay() = default;
    static void SetCurrent(AdDisplay* display) { _current = display; }

private:
    static inline AdDisplay* _current = nullptr;
};
