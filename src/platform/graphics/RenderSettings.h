#pragma once
// Scene-wide lighting settings the renderer reads every frame. Fog is not supported: fog() is always
// false. Reset() restores the defaults (scene builders set their own values).
#include "platform/Math.h"

class RenderSettings {
public:
    // Light added to every lit surface regardless of direction.
    static Color ambientLight() { return _ambientLight; }
    static void SetAmbientLight(const Color& color) { _ambientLight = color; }
    // Colour behind everything when a camera clears to a solid colour.
    static Color backgroundColor() { return _backgroundColor; }
    static void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    static constexpr bool fog() { return false; }

    static void Reset();

private:
    static inline Color _ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
    static inline Color _backgroundColor{0.53f, 0.75f, 0.95f, 1.0f};
};
