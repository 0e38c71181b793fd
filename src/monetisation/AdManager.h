#pragma once
// The game's one facade over the ad SDK, kept across scene loads. It initialises the SDK with the
// application key, shows the banner once one is loaded, decides when an interstitial may be shown, runs
// rewarded ads for the free offers and tells the caller whether the reward was earned, stops the game
// clock while an ad is on screen, counts the ads watched (app events at milestones) and forwards every
// impression with its revenue to the event analytics. At most one ad runs at a time. Log lines begin
// " -$- ".
//
//   AdManager::Instance()->DisplayRewardedAd("rw_jump", [](bool earned) { if (earned) ...; },
//                                            EventLogManager::RewardedTypes::Offer);
#include "core/MonoSingleton.h"
#include "monetisation/EventLogManager.h"
#include "platform/services/AdsService.h"

#include <functional>
#include <string>

class AdManager : public MonoSingleton<AdManager>, public AdsListener, public AdDisplay {
public:
    // The application key handed to the SDK. Configuration: when the scene leaves it empty it is read
    // from the remote value "Ad_Sdk_App_Key"; it is never written to a log.
    std::string adSdkAppKey;
    // Minimum game-clock seconds from the last ad to the next interstitial (remote "Ad_Display_Period").
    float AdDisplayPeriod = 30.0f;
    // Game-clock time at which the last interstitial closed or the last reward was earned.
    float LastAdDisplayTime = 0.0f;
    // A banner has loaded (and is shown).
    bool IsBannerLoaded = false;
    EventLogManager::RewardedTypes lastRewardedType = EventLogManager::RewardedTypes::Upgrade;

    // Set once the SDK reports that it is initialised; nothing is shown before.
    static bool didInitialize() { return _didInitialize; }

    // Whether an interstitial may be shown now: initialised, the display period passed since the last
    // ad, no ad running, the level at least remote "First_Inter_Show_Level", and one ready.
    bool CanDisplayInterstitialAd();
    bool DisplayInterstitialAd(std::function<void(bool)> action) override;
    // true if a rewarded ad was started; action gets false at once when none can be shown (after raising
    // OnAdIsNotReady); later true if the ad was watched to the end, false if it was skipped or failed.
    bool DisplayRewardedAd(const std::string& logId, std::function<void(bool)> action,
                           EventLogManager::RewardedTypes rewardedType) override;
    // Stop and restart the game clock around an ad. Unpausing puts back the time scale that was in
    // force when the ad paused it, so an ad over a paused offer leaves the offer paused.
    void PauseGame(const std::string& source);
    void UnpauseGame(const std::string& source);

    // The SDK's events.
    void OnAdSdkInitialized() override;
    void OnBannerLoaded();
    void FailBanner(const std::string& message);
    void OnInterstitialShown();
    void OnInterstitialClosed() override;
    void OnRewardedShown() override;
    void OnRewardedClosed() override;
    void OnRewardedResult(RewardedResult result) override;
    void OnImpressionTrackedEvent(const AdImpression* impressionData);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnAdLoaded() override { OnBannerLoaded(); }
    void OnAdLoadFailed(const std::string& message) override { FailBanner(message); }
    void OnInterstitialOpened() override { OnInterstitialShown(); }
    void OnImpression(const AdImpression* impression) override { OnImpressionTrackedEvent(impression); }

    void InitAds();
    void LoadBannerAd();
    bool AdRunning() const { return static_cast<bool>(adCompletionCallback); }
    // Hands the waiting caller its answer; the slot is free before the caller runs, so the caller may
    // start the next ad.
    void Complete(bool result);

    static constexpr const char* _appKeyRemoteKey = "Ad_Sdk_App_Key";
    static constexpr const char* _displayPeriodKey = "Ad_Display_Period";
    static constexpr const char* _firstInterLevelKey = "First_Inter_Show_Level";
    static constexpr int _defaultFirstInterLevel = 3;

    static inline bool _didInitialize = false;
    std::function<void(bool)> adCompletionCallback;
    std::string currentRewardedId;
    bool _isKept = false; // false for a second manager, which removes itself
    bool _paused = false;
    float _timeScaleBeforePause = 1.0f;
};
