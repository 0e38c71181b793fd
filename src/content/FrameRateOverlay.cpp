/*
 * Builds a canvas holding a dark panel and a text label, and puts FPSDisplay on the label's own
 * object. A static reference remembers that display: while it resolves, calls return it, and
 * otherwise a new overlay is built.
 */
#include "content/FrameRateOverlay.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/FPSDisplay.h"

namespace FrameRateOverlay {

FPSDisplay* Show() {
    static Ref<FPSDisplay> shown;
    if (FPSDisplay* existing = shown.Get()) return existing;
    GameObject* root = GameObject::New("Frame Rate");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(1000); // above every screen of the game
    RectTransform* panel = RectTransform::Create("Panel", canvas->rectTransform()->transform());
    // Bottom left, above the strip the banner advertisement takes.
    panel->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    panel->SetPivot({0.0f, 0.0f});
    panel->SetSizeDelta({430.0f, 64.0f});
    panel->SetAnchoredPosition({12.0f, 170.0f});
    auto* back = panel->gameObject()->AddComponent<Image>();
    back->SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    // Keeps the panel from catching touches meant for the game's own screens beneath it.
    back->SetRaycastTarget(false);
    RectTransform* labelRect = RectTransform::Create("Label", panel->transform());
    labelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The anchors stretch the label over the panel, so the size is a difference: 430 - 16 = 414
    // wide, at full height.
    labelRect->SetSizeDelta({-16.0f, 0.0f});
    auto* label = labelRect->gameObject()->AddComponent<Text>();
    label->SetFontSize(40);
    label->SetColor({0.6f, 1.0f, 0.6f, 1.0f});
    label->SetAlignment(Text::Alignment::MiddleLeft);
    label->SetRaycastTarget(false);
    FPSDisplay* display = labelRect->gameObject()->AddComponent<FPSDisplay>();
    // Applied to the root, so canvas, panel and label survive together.
    DontDestroyOnLoad(root);
    shown = display;
    return display;
}

} // namespace FrameRateOverlay
