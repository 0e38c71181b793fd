/*
 * Takes ad requests from the game and turns the SDK's later events into one answer per request. A
 * stored completion callback marks an ad as running: a display call fills it, SDK events pause and
 * resume the clock, and Complete empties it before answering. Banner loading starts when the SDK
 * reports that it is initialised. Interstitials also depend on game time since the last counted ad
 * and on the current level, whereas rewarded ads skip both checks.
 */
#include "monetisation/AdManager.h"

#include "core/EventManager.h"
#include "core/PersistData.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"
#include "platform/services/Services.h"

#include <cmath>
#include <string>

namespace {
// Counts are floats in the record; milestones are written as whole numbers.
std::string Whole(float count) {
    return std::to_string(static_cast<long long>(std::llround(count)));
}

// True for 3, 5, 7 and 10, then for every third count from 13 on: 13, 16, 19. A count of 12 or 14
// gives no event.
bool IsInterstitialMilestone(long long n) {
    return n == 3 || n == 5 || n == 7 || n == 10 || (n > 12 && n % 3 == 1);
}
} // namespace

void AdManager::Awake() {
    // The shared scene is loaded again with every level; the manager kept from the first one stays.
    if (Instance() != this) {
        // The duplicate leaves before it is marked as kept, so its OnDisable and OnDestroy skip
        // the listener and clock handling that belongs to the first manager.
        Destroy(gameObject());
        return;
    }
    _isKept = true;
    _didInitialize = false; // a new manager meets a new SDK session
    AdDisplayPeriod = Services::Analytics().GetRemoteFloat(_displayPeriodKey, AdDisplayPeriod);
    InitAds();
}

void AdManager::Start() {
    // Not in Awake: moving the object out of its scene while that scene wakes its objects one by one
    // would make the scene skip the object after this one.
    if (_isKept) DontDestroyOnLoad(gameObject());
}

void AdManager::InitAds() {
    // Registered before Initialize, so that an initialised event raised during that call still
    // arrives here.
    Services::Ads().AddListener(this);
    SetCurrent(this);
    if (adSdkAppKey.empty()) adSdkAppKey = Services::Analytics().GetRemoteString(_appKeyRemoteKey, "");
    Services::Ads().Initialize(adSdkAppKey);
}

void AdManager::OnDisable() {
    if (_isKept) Services::Ads().RemoveListener(this);
}

void AdManager::OnDestroy() {
    if (!_isKept) return;
    Services::Ads().RemoveListener(this);
    if (Current() == this) SetCurrent(nullptr);
    // A manager destroyed while an ad has the clock stopped would otherwise leave the game frozen
    // at time scale 0.
    if (_paused) Time::SetTimeScale(_timeScaleBeforePause);
}

void AdManager::OnAdSdkInitialized() {
    _didInitialize = true;
    LoadBannerAd();
}

void AdManager::LoadBannerAd() {
    Services::Ads().LoadBanner();
    Debug::Log("LoadBanner");
}

void AdManager::OnBannerLoaded() {
    IsBannerLoaded = true;
    Services::Ads().ShowBanner();
    Debug::Log("ShowBanner");
}

void AdManager::FailBanner(const std::string&) {
    Debug::Log("fail banner");
}

bool AdManager::CanDisplayInterstitialAd() {
    if (!_didInitialize) return false;
    // The last ad time starts at 0, so the first interstitial also waits a full period of the game
    // clock. With a period of 30 and an ad closed at 100, the next is allowed from 130.
    if (Time::GameTime() - LastAdDisplayTime < AdDisplayPeriod) return false;
    if (AdRunning()) return false;
    const int firstLevel = Services::Analytics().GetRemoteInt(_firstInterLevelKey, _defaultFirstInterLevel);
    if (PersistData::Instance().CurrentLevel < firstLevel) return false;
    return Services::Ads().IsInterstitialReady();
}

// On refusal the action is called with false before this function returns, so callers must be
// ready for an answer inside the call.
bool AdManager::DisplayInterstitialAd(std::function<void(bool)> action) {
    if (!CanDisplayInterstitialAd()) {
        if (action) action(false);
        return false;
    }
    // A missing action is replaced by an empty one because a filled callback is what AdRunning
    // tests; left null, the ad would not count as running.
    adCompletionCallback = action ? std::move(action) : [](bool) {};
    Services::Ads().ShowInterstitial();
    return true;
}

void AdManager::OnInterstitialShown() {
    Debug::Log(" -$- AdManager::OnInterstitialShown (onInterstitialAdOpenedEvent) callback");
    PauseGame("AdManager::OnInterstitialShown");
}

void AdManager::OnInterstitialClosed() {
    PersistData& data = PersistData::Instance();
    data.TotalInterCount += 1.0f;
    if (IsInterstitialMilestone(std::llround(data.TotalInterCount)))
        Services::AppEvents().LogAppEvent("Watched " + Whole(data.TotalInterCount) + " Fullscreen Video");
    LastAdDisplayTime = Time::GameTime();
    Debug::Log(" -$- AdManager::OnInterstitialClosed (onInterstitialAdClosedEvent) callback");
    // The clock is restored before the caller is answered, so a caller that sets its own time
    // scale is not overwritten afterwards.
    UnpauseGame("AdManager::OnInterstitialClosed");
    Complete(true);
}

bool AdManager::DisplayRewardedAd(const std::string& logId, std::function<void(bool)> action,
                                  EventLogManager::RewardedTypes rewardedType) {
    Haptics::Play(Haptics::Kind::MediumImpact);
    if (_didInitialize && !AdRunning() && Services::Ads().IsRewardedVideoAvailable()) {
        EventLogManager::LogRewardedAdEvent(logId, false, false, rewardedType);
        lastRewardedType = rewardedType;
        // Callback and id are stored before the ad is shown, since the SDK's events read them.
        adCompletionCallback = action ? std::move(action) : [](bool) {};
        currentRewardedId = logId;
        Services::Ads().ShowRewardedVideo();
        return true;
    }
    EventManager::OnAdIsNotReady.Invoke();
    if (action) action(false);
    return false;
}

void AdManager::OnRewardedShown() {
    Debug::Log(" -$- AdManager::OnRewardedShown");
    PauseGame("AdManager::OnRewardedShown");
}

// Closing just restarts the clock. The caller's answer comes from OnRewardedResult, which leaves
// the clock alone.
void AdManager::OnRewardedClosed() {
    Debug::Log(" -$- AdManager::OnRewardedClosed");
    UnpauseGame("AdManager::OnRewardedResult callback");
}

void AdManager::OnRewardedResult(RewardedResult result) {
    Debug::Log(std::string(" -$- AdManager::OnRewardedResult: ") + std::string(ResultName(result)));
    const bool finished = result == RewardedResult::Finished;
    EventLogManager::LogRewardedAdEvent(currentRewardedId, true, finished, lastRewardedType);
    currentRewardedId.clear();
    // A skipped or failed ad is neither counted nor does it restart the interstitial wait.
    if (finished) {
        PersistData& data = PersistData::Instance();
        data.TotalRewardedCount += 1.0f;
        Services::AppEvents().LogAppEvent("Watched " + Whole(data.TotalRewardedCount) + " Rewarded Video");
        LastAdDisplayTime = Time::GameTime();
        Audio::Play(Audio::Sound::AdReward);
    }
    Complete(finished);
}

void AdManager::Complete(bool result) {
    std::function<void(bool)> callback = std::move(adCompletionCallback);
    // A moved-from std::function may still hold a target, so it is cleared explicitly; otherwise
    // AdRunning could stay true and block further ads.
    adCompletionCallback = nullptr;
    if (callback) callback(result);
}

void AdManager::PauseGame(const std::string& source) {
    Debug::Log(" -$- Will pause: " + source);
    // A second pause must not save the scale again: it would record the 0 set by the first, and
    // unpausing would leave the game stopped.
    if (!_paused) _timeScaleBeforePause = Time::TimeScale();
    _paused = true;
    Time::SetTimeScale(0.0f);
}

void AdManager::UnpauseGame(const std::string& source) {
    Debug::Log(" -$- Will unpause: " + source);
    // Without a matching pause there is no saved scale to return to, so the clock goes to normal
    // speed.
    Time::SetTimeScale(_paused ? _timeScaleBeforePause : 1.0f);
    _paused = false;
}

void AdManager::OnImpressionTrackedEvent(const AdImpression* impressionData) {
    if (!impressionData) return;
    const AnalyticsParameters parameters = {
        {"ad_platform", Services::Ads().PlatformName()},
        {"ad_source", impressionData->adNetwork},
        {"ad_unit_name", impressionData->instanceName},
        {"ad_format", impressionData->adUnit},
        {"currency", std::string("USD")},
        {"value", impressionData->revenue.value_or(0.0)},
    };
    Services::EventAnalytics().LogEvent("ad_impression", parameters);
    Services::EventAnalytics().LogEvent("custom_ad_impression", parameters);
}
