#pragma once
// The part of a phone's screen that the phone itself leaves free, and the screens' layout roots that
// keep to it.
//
// Phones taller than 16:9 put a camera notch and a status bar into the top of the screen and a home bar
// into the bottom; 16:9 and wider phones keep them outside the picture. So on a tall screen the top
// 4.5 % and the bottom 2 % of its height are kept free; on any other screen nothing is.
//
// SafeAreaRoot sits on a rect directly under a screen-space canvas and keeps it to the safe area:
//   Stretch  the rect covers the safe area (the HUD: top bar at its top, upgrades at its bottom);
//   Fit      the rect is the 1080 x 1920 design, scaled uniformly (never above 1) to fit inside the safe
//            area and centred in it (the level-end panels, laid out for the design's height).
// It lays itself out when created and again whenever the screen's size changes.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/Rect.h"

class RectTransform;

namespace SafeArea {
struct Insets {
    float top = 0.0f;    // screen pixels
    float bottom = 0.0f; // screen pixels
};
Insets For(int width, int height);
// The safe area of the current screen in screen pixels (origin bottom-left).
Rect Pixels();
} // namespace SafeArea

class SafeAreaRoot : public Behaviour {
public:
    enum class Mode { Stretch, Fit };
    static constexpr Vector2 DesignSize{1080.0f, 1920.0f};

    SafeAreaRoot() = default;
    SafeAreaRoot(const SafeAreaRoot& other) = default;

    Mode mode = Mode::Stretch;

    // Lays the rect out for the current screen now.
    void Apply();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    int _width = 0, _height = 0;
};
