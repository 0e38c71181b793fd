/*
 * Imitates a store's review prompt in two steps: a request yields a flow number, and a launch
 * either answers by itself or shows a star dialog. Callbacks are not run inside the call that
 * causes them; they wait in _events until OnInput runs them. In window mode the launch callback is
 * parked in _launchDone until Answer queues it.
 */
#include "platform/services/LocalReview.h"

#include "platform/GameObject.h"
#include "platform/services/Telemetry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteFactory.h"
#include "platform/ui/Text.h"

#include <string>

namespace {
// With both anchors on one point, position is the offset of the centre from that point of the
// parent.
RectTransform* Place(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}
Image* Panel(RectTransform* rt, std::shared_ptr<const Sprite> sprite, const Color& colour, bool catchesTaps) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(colour);
    image->SetRaycastTarget(catchesTaps);
    return image;
}
// Text does not catch taps, so the number on a star leaves the tap to the button beneath.
Text* Label(RectTransform* rt, const std::string& text, int size, const Color& colour, bool bold = true) {
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(colour);
    label->SetAlignment(Text::Alignment::MiddleCenter);
    label->SetRaycastTarget(false);
    if (bold) label->SetFontStyle(Text::FontStyle::Bold);
    return label;
}
} // namespace

// Registers on demand, so the object takes part in frames only once something is queued.
void LocalReview::Post(std::function<void()> event) {
    Engine::AddSystem(this, Priority); // once; adding it again does nothing
    _events.push_back(std::move(event));
}

void LocalReview::RequestReviewFlow(std::function<void(bool ok, ReviewInfo info)> done) {
    Telemetry::Record("review", "request_flow");
    const bool ok = !_settings.failRequests;
    // Failed requests use up a number too; the first flow is 1.
    const ReviewInfo info{++_flows};
    // The outcome is fixed at the time of the request, so changing failRequests before the event
    // runs does not alter it.
    Post([done = std::move(done), ok, info] {
        Telemetry::Record("review", ok ? "flow_ready" : "flow_error");
        if (done) done(ok, info);
    });
}

void LocalReview::LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) {
    Telemetry::Record("review", "launch_flow", {{"flow", info.flow}});
    if (!_settings.window) {
        Post([done = std::move(done)] {
            Telemetry::Record("review", "answer", {{"stars", "none"}});
            if (done) done();
        });
        return;
    }
    // Held until the player answers. There is one slot, so a launch made before that replaces the
    // earlier callback.
    _launchDone = std::move(done);
    Post([this] { BuildDialog(); });
}

GameObject* LocalReview::dialog() const {
    return _dialog.Get();
}

// Does nothing without an open dialog. Because _dialog is cleared here, a second tap finds none,
// and the callback is queued once. The callback is not told the number of stars.
void LocalReview::Answer(int stars) {
    GameObject* open = _dialog.Get();
    if (!open) return;
    Telemetry::Record("review", "answer", {{"stars", stars}});
    Destroy(open);
    _dialog = nullptr;
    std::function<void()> done = std::move(_launchDone);
    _launchDone = nullptr;
    if (done) Post(std::move(done));
}

// The dialog survives scene loads and stays until Answer destroys it. Its backdrop catches taps,
// so the game beneath gets none.
void LocalReview::BuildDialog() {
    GameObject* root = GameObject::New("ReviewDialog");
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(DialogSortingOrder);
    canvas->SetMatchWidthOrHeight(0.5f);
    Transform* top = root->transform();
    RectTransform* backdrop = RectTransform::Create("Backdrop", top);
    backdrop->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    backdrop->SetSizeDelta({0.0f, 0.0f});
    Panel(backdrop, SpriteFactory::WhiteSquare(), {0.0f, 0.0f, 0.0f, 0.6f}, true);
    RectTransform* card = Place("Card", top, {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 620.0f});
    Panel(card, SpriteFactory::RoundedRect(220, 155, 30.0f), {0.98f, 0.97f, 0.94f, 1.0f}, false);
    Transform* c = card->transform();
    const Color ink{0.12f, 0.12f, 0.18f, 1.0f};
    Label(Place("Title", c, {0.5f, 1.0f}, {0.0f, -100.0f}, {820.0f, 110.0f}), "Enjoying the game?", 72, ink);
    Label(Place("Ask", c, {0.5f, 1.0f}, {0.0f, -190.0f}, {820.0f, 80.0f}), "Tap a star to rate us", 50, ink,
          false);
    for (int star = 1; star <= 5; ++star) {
        // Centres lie 150 apart around the middle: star 1 at -300, star 3 at 0, star 5 at 300. At
        // 130 wide, neighbours are 20 apart.
        RectTransform* b = Place(("Star" + std::to_string(star)).c_str(), c, {0.5f, 0.5f},
                                 {static_cast<float>(star - 3) * 150.0f, -20.0f}, {130.0f, 130.0f});
        Panel(b, SpriteFactory::Circle(128), {1.0f, 0.78f, 0.15f, 1.0f}, true);
        Label(Place("N", b->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {130.0f, 130.0f}), std::to_string(star),
              64, Color::White());
        b->gameObject()->AddComponent<Button>()->onClick().AddListener([this, star] { Answer(star); });
    }
    RectTransform* later = Place("NotNow", c, {0.5f, 0.0f}, {0.0f, 100.0f}, {420.0f, 110.0f});
    Panel(later, SpriteFactory::RoundedRect(128, 34, 16.0f), {0.85f, 0.85f, 0.88f, 1.0f}, true);
    Label(Place("L", later->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {420.0f, 110.0f}), "Not now", 54, ink);
    // "Not now" is recorded as 0 stars and completes the flow like a rating.
    later->gameObject()->AddComponent<Button>()->onClick().AddListener([this] { Answer(0); });
    _dialog = root;
}

// Taking the queue first means that an event may post another, which waits for the next frame, or
// clear _events without disturbing this loop.
void LocalReview::OnInput() {
    std::vector<std::function<void()>> due;
    due.swap(_events);
    for (auto& event : due)
        event();
}

// Waiting callbacks are dropped without being run, so their callers hear nothing more.
void LocalReview::OnReset() {
    _events.clear();
    _launchDone = nullptr;
    _dialog = nullptr;
}

// Flow numbers start again at 1, and the next Post registers the object anew.
void LocalReview::Reset() {
    OnReset();
    _settings = Settings();
    _flows = 0;
    Engine::RemoveSystem(this);
}
