#pragma once
// Scene-wide lighting settings the renderer reads every frame. Fog is not supported: fog() is always
// false. Reset() restores the defaults (scene builders set their own values).
#include "platform/Math.h"
#include "platform/ProcessReset.h"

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
    // In the header with the values: a program that never calls Reset still gets them put back.
    static inline const bool _resetHook =
        ProcessReset::Register(ProcessReset::Phase::State, "RenderSettings", [] {
            _ambientLight = Color(0.4f, 0.4f, 0.45f, 1.0f);
            _backgroundColor = Color(0.53f, 0.75f, 0.95f, 1.0f);
        });
};
