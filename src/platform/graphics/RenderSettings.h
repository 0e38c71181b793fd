#pragma once
// Scene-wide look settings the renderer reads every frame: ambient light, the background colour, distance
// fog and the sky's gradient. Reset() restores the defaults (scene builders set their own values; loading a
// scene on its own resets them first).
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

    // Distance fog: what is drawn in the scene fades into fogColor between fogStartDistance and
    // fogEndDistance, measured along the view's forward axis. Off by default.
    static bool fog() { return _fog; }
    static void SetFog(bool on) { _fog = on; }
    static Color fogColor() { return _fogColor; }
    static void SetFogColor(const Color& color) { _fogColor = color; }
    static float fogStartDistance() { return _fogStart; }
    static float fogEndDistance() { return _fogEnd; }
    static void SetFogDistances(float start, float end) {
        _fogStart = start;
        _fogEnd = end;
    }

    // The sky behind the scene: skyHorizonColor at the horizon, fading to the camera's background colour
    // (the zenith) straight up. Off by default: the camera's colour fills the background.
    static bool skyGradient() { return _skyGradient; }
    static void SetSkyGradient(bool on) { _skyGradient = on; }
    static Color skyHorizonColor() { return _skyHorizon; }
    static void SetSkyHorizonColor(const Color& color) { _skyHorizon = color; }

    static void Reset();

private:
    static inline Color _ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
    static inline Color _backgroundColor{0.53f, 0.75f, 0.95f, 1.0f};
    static inline bool _fog = false;
    static inline Color _fogColor{0.85f, 0.9f, 0.95f, 1.0f};
    static inline float _fogStart = 40.0f;
    static inline float _fogEnd = 150.0f;
    static inline bool _skyGradient = false;
    static inline Color _skyHorizon{0.85f, 0.9f, 0.95f, 1.0f};
    // In the header with the values: a program that never calls Reset still gets them put back.
    static inline const bool _resetHook =
        ProcessReset::Register(ProcessReset::Phase::State, "RenderSettings", [] { Reset(); });
};
