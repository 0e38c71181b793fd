/*
 * Simulates an ad network as a small state machine advanced once per OnInput. Requests only set
 * flags, write telemetry and queue events; OnInput counts down the initialisation wait, moves the
 * current ad along and then hands the queue to the listeners. A full-screen ad passes through a
 * readiness query, a show call, Open and End, with _showing and _opened telling the stages apart.
 * The query has to come before the show call, because it sets the filled flag that the show call
 * checks and uses up.
 */
#include "platform/services/LocalAds.h"

#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/services/Telemetry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteFactory.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* Service = "ads";
constexpr const char* NetworkName = "LocalAdNetwork";
// Above BannerSortingOrder, so a full-screen ad covers the banner strip as well.
constexpr int OverlaySortingOrder = 1000;
constexpr int BannerSortingOrder = 900;

// Anchors on the parent's opposite corners with a zero size delta make the rectangle follow the
// parent's size.
RectTransform* Stretch(const char* name, Transform* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt->SetSizeDelta({0.0f, 0.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    return rt;
}

// Both anchors sit on one point, so size is the real size and position is the offset of the
// rectangle's centre from that point.
RectTransform* Place(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Labels ignore taps, so a tap on the "X" reaches the close button's circle beneath it.
Text* Label(RectTransform* rt, const std::string& text, int size, const Color& colour) {
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(colour);
    label->SetAlignment(Text::Alignment::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
}

Image* Panel(RectTransform* rt, std::shared_ptr<const Sprite> sprite, const Color& colour, bool catchesTaps) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(colour);
    image->SetRaycastTarget(catchesTaps);
    return image;
}

// Rounds up, so 4.2 seconds left reads 5 and 0 appears only when no time is left; the clamp keeps
// a negative remainder from showing.
std::string CountdownText(LocalAds::AdKind kind, float remaining) {
    const int seconds = std::max(0, static_cast<int>(std::ceil(remaining)));
    return (kind == LocalAds::AdKind::Rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds);
}
} // namespace

std::string_view AdsListener::ResultName(RewardedResult result) {
    switch (result) {
    case RewardedResult::Failed:
        return "Failed";
    case RewardedResult::Skipped:
        return "Skipped";
    case RewardedResult::Finished:
        return "Finished";
    }
    // Reached only by a value outside the enumeration, which then reads as a failure.
    return "Failed";
}

// The match is exact and case-sensitive: "Always" is rejected.
bool LocalAds::ParseFill(const std::string& text, Fill& out) {
    if (text == "always")
        out = Fill::Always;
    else if (text == "never")
        out = Fill::Never;
    else if (text == "alternate")
        out = Fill::Alternate;
    else
        return false;
    return true;
}

// Null and repeated listeners are ignored, so a listener hears an event once. The pointer is not
// owned: a listener must be removed before it is destroyed, or Deliver would call a dead object.
void LocalAds::AddListener(AdsListener* listener) {
    if (listener && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
        _listeners.push_back(listener);
}

void LocalAds::RemoveListener(AdsListener* listener) {
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
}

// Calls nobody by itself, so a listener that requests an ad is not called back from inside its own
// request.
void LocalAds::Post(std::function<void(AdsListener&)> event) {
    _events.push_back(std::move(event));
}

void LocalAds::Deliver() {
    // Events posted while delivering (a listener that shows the next ad) wait for the next frame.
    std::deque<std::function<void(AdsListener&)>> now;
    // Emptying the member first also keeps this loop's iterators valid while callbacks append to
    // _events.
    now.swap(_events);
    for (auto& event : now) {
        // A callback may add or remove listeners, so the loop walks a copy. The lookup in the live
        // list then skips one that an earlier callback removed; one added during an event first
        // hears the next event.
        const std::vector<AdsListener*> snapshot = _listeners;
        for (AdsListener* listener : snapshot)
            if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end())
                event(*listener);
    }
}

// May be called repeatedly: later calls are still recorded, but they neither restart a running
// wait nor initialise a second time.
void LocalAds::Initialize(const std::string& appKey) {
    Engine::AddSystem(this, Priority);
    if (appKey.empty() && !_warnedNoKey) {
        _warnedNoKey = true;
        Debug::LogWarning("ad network: no application key is configured; the local network runs without one");
    }
    // Only whether a key is present is logged, not the key itself.
    Telemetry::Record(Service, "sdk_initialize", {{"app_key", appKey.empty() ? "empty" : "set"}});
    if (_initialized || _initializing) return;
    _initializing = true;
    // Counted down in OnInput, the one place that sets _initialized, so even a delay of 0 needs a
    // frame to finish.
    _initWait = _settings.initDelay;
}

// Only Fill::Never refuses a banner. Alternate counts as filled here, and loading does not wait
// for initialisation.
void LocalAds::LoadBanner() {
    Telemetry::Record(Service, "banner_load");
    if (_settings.fill == Fill::Never) {
        Telemetry::Record(Service, "banner_load_failed", {{"message", "no fill"}});
        Post([](AdsListener& l) { l.OnAdLoadFailed("no fill"); });
        return;
    }
    _bannerLoaded = true;
    Telemetry::Record(Service, "banner_loaded");
    Post([](AdsListener& l) { l.OnAdLoaded(); });
}

void LocalAds::ShowBanner() {
    Telemetry::Record(Service, "banner_show", {{"loaded", _bannerLoaded}});
    // A call before the banner has loaded is recorded but not remembered, so ShowBanner must be
    // called again after loading. Once shown, further calls add no second strip and no second
    // impression.
    if (!_bannerLoaded || _bannerShown) return;
    _bannerShown = true;
    if (_settings.overlay) BuildBanner();
    Impression("banner");
}

// Counts the query before judging it, even while the network is uninitialised. With Alternate,
// queries 1 to 4 give true, false, true, false; if query 1 comes before initialisation, it is
// false and so is query 2, and query 3 is the first to succeed.
bool LocalAds::Ready(int& requests) {
    ++requests;
    switch (_settings.fill) {
    case Fill::Always:
        return _initialized;
    case Fill::Never:
        return false;
    case Fill::Alternate:
        return _initialized && requests % 2 == 1;
    }
    return false;
}

// More than a query: it advances the counter and overwrites the flag that ShowInterstitial reads.
// With Alternate, asking twice before showing can therefore withdraw the ad the first call found.
bool LocalAds::IsInterstitialReady() {
    _interstitialFilled = Ready(_interstitialRequests);
    Telemetry::Record(Service, "interstitial_ready", {{"ready", _interstitialFilled}});
    return _interstitialFilled;
}

// Has its own counter and flag, so the two kinds of ad alternate independently and changes nothing
// for interstitials.
bool LocalAds::IsRewardedVideoAvailable() {
    _rewardedFilled = Ready(_rewardedRequests);
    Telemetry::Record(Service, "rewarded_available", {{"available", _rewardedFilled}});
    return _rewardedFilled;
}

void LocalAds::ShowInterstitial() {
    if (_showing != AdKind::None || !_interstitialFilled) {
        const char* why = _showing != AdKind::None ? "an ad is on screen" : "no interstitial is ready";
        Telemetry::Record(Service, "interstitial_show", {{"started", false}, {"reason", why}});
        // The lambda runs later but may keep the bare pointer, since why points to a string
        // literal that lives as long as the program.
        Post([why](AdsListener& l) { l.OnAdLoadFailed(why); });
        return;
    }
    // The fill is used up here, so another interstitial needs a new successful
    // IsInterstitialReady.
    _interstitialFilled = false;
    Telemetry::Record(Service, "interstitial_show", {{"started", true}});
    _showing = AdKind::Interstitial;
    _opened = false;
}

// A refused request still posts a Failed result, so a listener waiting for the outcome gets one,
// though without the shown and closed events of a real run.
void LocalAds::ShowRewardedVideo() {
    if (_showing != AdKind::None || !_rewardedFilled) {
        const char* why = _showing != AdKind::None ? "an ad is on screen" : "no rewarded video is available";
        Telemetry::Record(Service, "rewarded_show", {{"started", false}, {"reason", why}});
        Telemetry::Record(Service, "rewarded_result", {{"result", "Failed"}});
        Post([](AdsListener& l) { l.OnRewardedResult(AdsListener::RewardedResult::Failed); });
        return;
    }
    _rewardedFilled = false;
    Telemetry::Record(Service, "rewarded_show", {{"started", true}});
    _showing = AdKind::Rewarded;
    _opened = false;
}

// Called from OnInput only while _showing names an ad, so the else branch is the rewarded video.
// _shownCount goes up before BuildOverlay, which prints it on the card: the first ad reads "#1".
void LocalAds::Open() {
    _opened = true;
    _elapsed = 0.0f;
    ++_shownCount;
    if (_showing == AdKind::Interstitial) {
        Telemetry::Record(Service, "interstitial_opened");
        Post([](AdsListener& l) { l.OnInterstitialOpened(); });
        Impression("interstitial");
    } else {
        Telemetry::Record(Service, "rewarded_shown");
        Post([](AdsListener& l) { l.OnRewardedShown(); });
        Impression("rewarded_video");
    }
    if (_settings.overlay) BuildOverlay();
}

// The kind is copied because the state is cleared before the events are posted. By the time
// listeners hear of the end, _showing is None and they can show the next ad at once.
void LocalAds::End(bool watchedToEnd) {
    const AdKind kind = _showing;
    _showing = AdKind::None;
    _opened = false;
    if (GameObject* overlay = _overlay.Get()) Destroy(overlay);
    _overlay = nullptr;
    _countdown = nullptr;
    if (kind == AdKind::Interstitial) {
        Telemetry::Record(Service, "interstitial_closed", {{"watched_to_end", watchedToEnd}});
        Post([](AdsListener& l) { l.OnInterstitialClosed(); });
    } else if (kind == AdKind::Rewarded) {
        const auto result =
            watchedToEnd ? AdsListener::RewardedResult::Finished : AdsListener::RewardedResult::Skipped;
        Telemetry::Record(Service, "rewarded_closed");
        Telemetry::Record(Service, "rewarded_result",
                          {{"result", std::string(AdsListener::ResultName(result))}});
        // Queue order matters to listeners: they hear that the video closed before they hear its
        // result.
        Post([](AdsListener& l) { l.OnRewardedClosed(); });
        Post([result](AdsListener& l) { l.OnRewardedResult(result); });
    }
}

GameObject* LocalAds::overlay() const {
    return _overlay.Get();
}

// Ignored until the ad has opened. With adLength 5, closing at 3.2 seconds gives Skipped. Unlike
// the requests, this delivers the queue at once, so listeners are called before it returns.
void LocalAds::CloseAd() {
    if (_showing == AdKind::None || !_opened) return;
    End(_elapsed >= _settings.adLength);
    Deliver();
}

void LocalAds::Impression(const char* adUnit) {
    AdImpression impression{NetworkName, std::string("local-") + adUnit, adUnit, _settings.revenue};
    nlohmann::ordered_json p = {{"ad_network", impression.adNetwork},
                                {"instance", impression.instanceName},
                                {"ad_unit", impression.adUnit}};
    // Without a revenue setting the field is written as null, so an impression line has the same
    // keys either way.
    p["revenue"] =
        impression.revenue ? nlohmann::ordered_json(*impression.revenue) : nlohmann::ordered_json();
    Telemetry::Record(Service, "impression", p);
    // The event holds its own copy, and listeners get a pointer into it that is valid only during
    // the callback; they must copy what they want to keep.
    Post([impression](AdsListener& l) { l.OnImpression(&impression); });
}

void LocalAds::OnInput() {
    // The cap makes a long stall count as at most MaxFrameTime, so it cannot use up a whole ad
    // unseen.
    const float dt = std::min(Time::UnscaledDeltaTime(), Time::MaxFrameTime);
    if (_initializing) {
        _initWait -= dt;
        if (_initWait <= 0.0f) {
            _initializing = false;
            _initialized = true;
            Telemetry::Record(Service, "sdk_initialized");
            Post([](AdsListener& l) { l.OnAdSdkInitialized(); });
        }
    }
    if (_showing != AdKind::None) {
        // Opening takes this frame's turn, so an ad never opens and ends in the same OnInput, and
        // its time starts counting one frame later.
        if (!_opened) {
            Open();
        } else if (!_settings.overlay) {
            End(!_settings.skipAds);
        } else {
            _elapsed += dt;
            if (_elapsed >= _settings.adLength)
                End(true);
            else if (Text* countdown = _countdown.Get())
                countdown->SetText(CountdownText(_showing, _settings.adLength - _elapsed));
        }
    }
    // Comes last so that events posted above go out in this same frame.
    Deliver();
}

// The root survives scene loads, so a level change does not remove the ad; End destroys it.
// Children are created back to front, with the close button last so that it lies over the backdrop
// and gets its taps.
void LocalAds::BuildOverlay() {
    GameObject* root = GameObject::New("AdOverlay");
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(OverlaySortingOrder);
    canvas->SetMatchWidthOrHeight(0.5f);
    Transform* top = root->transform();
    const bool rewarded = _showing == AdKind::Rewarded;

    // The backdrop catches every tap, so nothing under the ad reacts to the player.
    Panel(Stretch("Backdrop", top), SpriteFactory::WhiteSquare(), {0.05f, 0.06f, 0.1f, 0.85f}, true);
    RectTransform* card = Place("Card", top, {0.5f, 0.5f}, {0.0f, 60.0f}, {860.0f, 1100.0f});
    Panel(card, SpriteFactory::RoundedRect(128, 128, 28.0f), {0.13f, 0.50f, 0.72f, 1.0f}, false);
    Label(Place("Kind", card->transform(), {0.5f, 1.0f}, {0.0f, -120.0f}, {800.0f, 120.0f}),
          rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT", 72, {1.0f, 1.0f, 1.0f, 1.0f})
        ->SetFontStyle(Text::FontStyle::Bold);
    Panel(Place("Play", card->transform(), {0.5f, 0.5f}, {0.0f, 20.0f}, {380.0f, 380.0f}),
          SpriteFactory::AdIcon(256), Color::White(), false);
    Label(Place("Sponsor", card->transform(), {0.5f, 0.0f}, {0.0f, 150.0f}, {800.0f, 100.0f}),
          "Local Ad Network #" + std::to_string(_shownCount), 52, {1.0f, 1.0f, 1.0f, 1.0f});
    // Kept so that OnInput can rewrite the remaining seconds each frame.
    _countdown = Label(Place("Countdown", top, {0.5f, 0.0f}, {0.0f, 260.0f}, {900.0f, 110.0f}),
                       CountdownText(_showing, _settings.adLength), 64, {1.0f, 1.0f, 1.0f, 1.0f});

    // Centred 110 units in from the top and right edges; half of its 140 is 70, which leaves a
    // margin of 40.
    RectTransform* close = Place("CloseButton", top, {1.0f, 1.0f}, {-110.0f, -110.0f}, {140.0f, 140.0f});
    Panel(close, SpriteFactory::Circle(128), {0.2f, 0.2f, 0.24f, 1.0f}, true);
    Label(Place("X", close->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 140.0f}), "X", 72,
          Color::White())
        ->SetFontStyle(Text::FontStyle::Bold);
    close->gameObject()->AddComponent<Button>()->onClick().AddListener([this] { CloseAd(); });
    _overlay = root;
}

void LocalAds::BuildBanner() {
    GameObject* root = GameObject::New("AdBanner");
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(BannerSortingOrder);
    canvas->SetMatchWidthOrHeight(0.5f);
    RectTransform* strip = RectTransform::Create("Strip", root->transform());
    // Anchored along the whole bottom edge with the pivot at its own bottom, so the strip is as
    // wide as the canvas and rises 150 units from the edge. It catches taps, which keeps them from
    // the game beneath.
    strip->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    strip->SetPivot({0.5f, 0.0f});
    strip->SetSizeDelta({0.0f, 150.0f});
    strip->SetAnchoredPosition({0.0f, 0.0f});
    Panel(strip, SpriteFactory::WhiteSquare(), {0.12f, 0.13f, 0.18f, 1.0f}, true);
    Label(Stretch("Text", strip->transform()), "Banner ad - Local Ad Network", 44, {0.9f, 0.9f, 0.9f, 1.0f});
    _banner = root;
}

// Settings, listeners and _warnedNoKey survive this. Initialize must run again before an ad can be
// ready; it also sets _initWait anew, so that needs no clearing here.
void LocalAds::OnReset() {
    // The world is gone (its objects with it); the network forgets what it was doing.
    _events.clear();
    _initializing = false;
    _initialized = false;
    _bannerLoaded = false;
    _bannerShown = false;
    _interstitialRequests = 0;
    _rewardedRequests = 0;
    _interstitialFilled = false;
    _rewardedFilled = false;
    _showing = AdKind::None;
    _opened = false;
    _elapsed = 0.0f;
    _shownCount = 0;
    _overlay = nullptr;
    _countdown = nullptr;
    _banner = nullptr;
}

// Goes further than OnReset: listeners must be added again, and frames arrive again only after the
// next Initialize.
void LocalAds::Reset() {
    OnReset();
    _warnedNoKey = false;
    _settings = Settings();
    _listeners.clear();
    Engine::RemoveSystem(this);
}
