/*
 * Pausing replaces the time scale and the input backend, holds the bot and draws an overlay;
 * resuming puts all of it back. Pause saves the old values before it replaces them.
 * KeepTimeStopped has to run before each paused frame, so that a scale the game sets is remembered
 * and then undone. Pause does nothing when already paused, and Resume nothing when not, so a
 * second call can't overwrite the saved values.
 */
#include "app/PauseMenu.h"

#include "app/Autoplay.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace {
constexpr Color DimColor{0.0f, 0.0f, 0.0f, 0.55f};

// A text label centred in a band of the canvas, anchoredY canvas units above the middle.
Text* CentredLabel(Transform* parent, const char* name, const std::string& text, int fontSize,
                   float anchoredY, float height) {
    RectTransform* rect = RectTransform::Create(name, parent);
    // Anchored from 0 to 1 across with no extra width, the label is as wide as its parent, which
    // is what centres the text on the screen.
    rect->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    rect->SetSizeDelta({0.0f, height});
    rect->SetAnchoredPosition({0.0f, anchoredY});
    auto* label = rect->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(Text::Alignment::MiddleCenter);
    label->SetColor(Color::White());
    label->SetRaycastTarget(false);
    return label;
}
} // namespace

GameObject* PauseMenu::overlay() const {
    return _overlay.Get();
}

// Input is left pointing at _held, a member of this object, while paused, so the game's backend
// has to be back before the members are destroyed.
PauseMenu::~PauseMenu() {
    if (_paused) Resume();
}

void PauseMenu::Pause() {
    if (_paused) return;
    _paused = true;
    _timeScaleToRestore = Time::TimeScale();
    Time::SetTimeScale(0.0f);
    _gameInput = Input::backend();
    // Armed before it is installed, so that the first poll of every pause, not just of the first
    // one, lets go of what the game holds.
    _held.Arm();
    Input::SetBackend(&_held);
    if (_bot) _bot->SetHeld(true);
    BuildOverlay();
}

void PauseMenu::Resume() {
    if (!_paused) return;
    _paused = false;
    KeepTimeStopped(); // a change made since the last paused frame still counts
    Time::SetTimeScale(_timeScaleToRestore);
    Input::SetBackend(_gameInput);
    _gameInput = nullptr;
    if (_bot) _bot->SetHeld(false);
    if (GameObject* overlay = _overlay.Get()) Destroy(overlay);
    _overlay = nullptr;
}

void PauseMenu::KeepTimeStopped() {
    // A scale other than 0 was set by the game since the last call. Paused at 1, then set to 0.5:
    // 0.5 is remembered, and Resume sets that instead of 1.
    if (Time::TimeScale() != 0.0f) _timeScaleToRestore = Time::TimeScale();
    Time::SetTimeScale(0.0f);
}

void PauseMenu::BuildOverlay() {
    GameObject* root = GameObject::New(OverlayName);
    // Above the game's own screens and ads, and kept if a scene load happens meanwhile.
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(OverlaySortingOrder);
    canvas->SetMatchWidthOrHeight(0.5f);

    RectTransform* dim = RectTransform::Create("Dim", root->transform());
    dim->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    dim->SetSizeDelta({0.0f, 0.0f});
    dim->SetAnchoredPosition({0.0f, 0.0f});
    auto* shade = dim->gameObject()->AddComponent<Image>();
    shade->SetColor(DimColor);
    // Catches pointers, so the game's widgets below never count as under the finger.
    shade->SetRaycastTarget(true);

    CentredLabel(dim->transform(), "PausedLabel", "Paused", 150, 600.0f, 220.0f)
        ->SetFontStyle(Text::FontStyle::Bold);
    CentredLabel(dim->transform(), "PausedHint", "Tap to go on, Escape to quit", 56, 440.0f, 100.0f);
    _overlay = root;
}

void PauseMenu::HeldInput::Poll(std::vector<Touch>& touches, std::vector<KeyCode>& /*keysDown*/,
                                std::vector<KeyCode>& keysUp) {
    if (!_first) return;
    _first = false;
    const bool multiTouch = Input::multiTouchEnabled();
    Input::SetMultiTouchEnabled(true); // every finger the game holds, not only the primary one
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        // A finger that has already ended must not end a second time.
        if (t.phase == Touch::Phase::Ended || t.phase == Touch::Phase::Canceled) continue;
        t.phase = Touch::Phase::Canceled;
        t.deltaPosition = Vector2(0.0f);
        touches.push_back(t);
    }
    Input::SetMultiTouchEnabled(multiTouch);
    for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::RightControl); ++k)
        if (Input::GetKey(static_cast<KeyCode>(k))) keysUp.push_back(static_cast<KeyCode>(k));
}
