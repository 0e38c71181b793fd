/*
 * Estimates the strips lost to a notch and a home bar from the screen's shape alone and lays out a
 * UI root in the rest. For gives the insets in pixels; Pixels turns them into a rectangle, and
 * SafeAreaRoot applies them at Awake and again when the screen size changes.
 */
#include "ui/SafeArea.h"

#include "platform/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float TallAspect = 16.0f / 9.0f;
constexpr float NotchShare = 0.045f;
constexpr float HomeBarShare = 0.02f;
} // namespace

namespace SafeArea {

Insets For(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // A little slack so that a 16:9 screen with an odd pixel count is not read as tall.
    const bool tall = static_cast<float>(height) > static_cast<float>(width) * TallAspect + 2.0f;
    if (!tall) return {};
    // A 1080 x 2400 screen exceeds 1080 * 16 / 9 + 2 = 1922, so it gets 108 at the top and 48 at
    // the bottom.
    return {std::round(static_cast<float>(height) * NotchShare),
            std::round(static_cast<float>(height) * HomeBarShare)};
}

Rect Pixels() {
    const Insets in = For(Screen::width(), Screen::height());
    return {0.0f, in.bottom, static_cast<float>(Screen::width()),
            static_cast<float>(Screen::height()) - in.top - in.bottom};
}

} // namespace SafeArea

void SafeAreaRoot::Awake() {
    Apply();
}

void SafeAreaRoot::LateUpdate() {
    if (Screen::width() != _width || Screen::height() != _height) Apply();
}

void SafeAreaRoot::Apply() {
    _width = Screen::width();
    _height = Screen::height();
    RectTransform* rect = RectTransform::Require(gameObject());
    const Canvas* canvas = GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const SafeArea::Insets in = SafeArea::For(_width, _height);
    // The insets are in screen pixels, the layout in canvas units.
    const float top = in.top / scale, bottom = in.bottom / scale;
    if (mode == Mode::Stretch) {
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetOffsetMin({0.0f, bottom});
        rect->SetOffsetMax({0.0f, -top});
        return;
    }
    const Vector2 room{static_cast<float>(_width) / scale,
                       static_cast<float>(_height) / scale - top - bottom};
    // The tighter direction decides, and the 1 keeps a large screen from enlarging the design.
    const float fit = std::min({1.0f, room.x / DesignSize.x, room.y / DesignSize.y});
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(DesignSize);
    // Unequal insets move the centre of the free area: 108 and 48 at scale 1 shift it by -30.
    rect->SetAnchoredPosition({0.0f, (bottom - top) * 0.5f});
    transform()->SetLocalScale({fit, fit, fit});
}
