#pragma once
// The ad network on this machine. It keeps an inventory whose fill is a setting (an ad is ready always,
// never, or on every other request, the first one ready), and shows an ad in one of two ways:
//  - with the overlay (a window): a full-screen canvas over the game with a countdown and a close
//    button; the ad ends when adLength seconds of real time have passed (a rewarded video is then
//    finished) or when the player closes it early (a rewarded video is then skipped);
//  - without it (headless, tests): the ad opens in the next frame and ends in the frame after, watched
//    to the end unless skipAds says it is closed early.
// One ad is on screen at a time. The network initialises initDelay seconds after Initialize (never in
// the same frame). Every request and every result is a telemetry line of service "ads"; impressions
// carry the revenue setting. Real time here is the unscaled frame time, since an ad pauses the game.
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/services/AdsService.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class GameObject;
class Text;

class LocalAds final : public AdsService, public FrameSystem {
public:
    enum class Fill { Always, Never, Alternate };
    enum class AdKind { None, Interstitial, Rewarded };

    struct Settings {
        Fill fill = Fill::Always;
        float adLength = 5.0f;                  // seconds of real time an ad runs with the overlay
        bool overlay = false;                   // draw ads in the window (else they resolve on their own)
        bool skipAds = false;                   // without the overlay: every ad is closed early
        float initDelay = 0.0f;                 // seconds from Initialize to the initialised event
        std::optional<double> revenue = 0.0025; // per impression; nothing reports none
    };
    // Runs just after the pointer input, so a click on the close button is handled in the same frame.
    static constexpr int Priority = -40;

    // "always", "never" or "alternate"; false leaves out unchanged.
    static bool ParseFill(const std::string& text, Fill& out);

    Settings& settings() { return _settings; }

    std::string PlatformName() const override { return "LocalAds"; }
    void AddListener(AdsListener* listener) override;
    void RemoveListener(AdsListener* listener) override;
    void Initialize(const std::string& appKey) override;
    void LoadBanner() override;
    void ShowBanner() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;

    bool initialized() const { return _initialized; }
    // The ad on screen (or about to open).
    AdKind showing() const { return _showing; }
    bool bannerShown() const { return _bannerShown; }
    // The overlay's root while an ad is drawn, else nullptr.
    GameObject* overlay() const;
    // Ends the ad on screen as its close button does: a rewarded video is skipped unless its time is up.
    void CloseAd();

    void OnInput() override;
    void OnReset() override;
    // Settings, listeners and inventory back to a fresh network (Services::Reset).
    void Reset();

private:
    // Queues an event for the next delivery; events go out in queue order.
    void Post(std::function<void(AdsListener&)> event);
    void Deliver();
    bool Ready(int& requests);
    void Open();
    void End(bool watchedToEnd);
    void BuildOverlay();
    void BuildBanner();
    void Impression(const char* adUnit);

    Settings _settings;
    std::vector<AdsListener*> _listeners;
    std::deque<std::function<void(AdsListener&)>> _events;
    bool _initializing = false;
    bool _warnedNoKey = false; // the missing key is said once, not at every level
    bool _initialized = false;
    float _initWait = 0.0f;
    bool _bannerLoaded = false;
    bool _bannerShown = false;
    int _interstitialRequests = 0;
    int _rewardedRequests = 0;
    bool _interstitialFilled = false;
    bool _rewardedFilled = false;
    AdKind _showing = AdKind::None;
    bool _opened = false;
    float _elapsed = 0.0f;
    int _shownCount = 0;
    Ref<GameObject> _overlay;
    Ref<Text> _countdown;
    Ref<GameObject> _banner;
};
