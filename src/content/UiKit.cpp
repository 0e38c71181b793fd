/*
 * Wraps the recurring steps of building UI in code. Place and Stretch create a rect, and the Add
 * functions put components on that same object and return them for further setup.
 */
#include "content/UiKit.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteFactory.h"
#include "platform/ui/Text.h"
#include "ui/ButtonPress.h"

#include <string>

namespace UiKit {

Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
    auto* canvas = GameObject::New(name)->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    canvas->SetMatchWidthOrHeight(0.5f);
    return canvas;
}

// Both anchors are one point, so size is the real size and position runs from that point to the
// centre: anchor {0.5, 1} with y -90 puts the centre 90 below the parent's top edge.
RectTransform* Place(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                     Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Anchored to opposite corners with no size difference, so it follows the parent's size.
RectTransform* Stretch(const std::string& name, Transform* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt->SetSizeDelta({0.0f, 0.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    return rt;
}

Image* AddImage(RectTransform* rect, std::shared_ptr<const Sprite> sprite, const Color& colour,
                bool catchesTaps) {
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->SetSprite(std::move(sprite));
    image->SetColor(colour);
    image->SetRaycastTarget(catchesTaps);
    return image;
}

Text* AddText(RectTransform* rect, const std::string& text, int fontSize, const Color& colour, bool bold) {
    auto* label = rect->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(colour);
    label->SetAlignment(Text::Alignment::MiddleCenter);
    // Lets a tap on a label reach the button under it.
    label->SetRaycastTarget(false);
    if (bold) label->SetFontStyle(Text::FontStyle::Bold);
    return label;
}

Button* AddButton(RectTransform* rect, std::shared_ptr<const Sprite> sprite, const Color& colour,
                  std::function<void()> onClick) {
    // The image comes with taps switched on, as it is the button's touch area.
    AddImage(rect, std::move(sprite), colour, true);
    auto* button = rect->gameObject()->AddComponent<Button>();
    rect->gameObject()->AddComponent<ButtonPress>();
    if (onClick) button->onClick().AddListener(std::move(onClick));
    return button;
}

RectTransform* SafeRoot(const std::string& name, Transform* parent, SafeAreaRoot::Mode mode) {
    RectTransform* rt = Stretch(name, parent);
    auto* root = rt->gameObject()->AddComponent<SafeAreaRoot>();
    // The mode must be set before Apply, which lays out the rect at once.
    root->mode = mode;
    root->Apply();
    return rt;
}

std::shared_ptr<const Sprite> Rounded(Vector2 size, float radius) {
    // Drawn at half size with fractions dropped: 300 by 101 with radius 25 gives 150 by 50 with
    // radius 12.
    return SpriteFactory::RoundedRect(static_cast<int>(size.x * 0.5f), static_cast<int>(size.y * 0.5f),
                                      static_cast<float>(static_cast<int>(radius * 0.5f)));
}

} // namespace UiKit
