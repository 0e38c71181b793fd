#pragma once
// Frame time. The engine advances it once per frame; game code reads it.
#include <cstdint>

class Time {
public:
    // Scaled seconds of the current frame: frame time (capped at MaxFrameTime) times the time scale.
    static float DeltaTime() { return _deltaTime; }
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    // The game clock: sum of DeltaTime since start.
    static float GameTime() { return static_cast<float>(_time); }
    static double GameTimeAsDouble() { return _time; }
    static float UnscaledTime() { return static_cast<float>(_unscaledTime); }
    // 0 stops the game clock, every routine wait and every tween; 1 is normal speed. A negative scale
    // counts as 0; a NaN or infinite one is refused with an error.
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale);
    // Physics step length in scaled seconds.
    static float FixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(float seconds);
    // Frames completed since start.
    static uint64_t FrameCount() { return _frameCount; }

    static constexpr float MaxFrameTime = 1.0f / 3.0f;

    // Engine only: starts a frame of the given real duration (a NaN or infinite one counts as 0).
    static void BeginFrame(float frameSeconds);
    static void EndFrame() { _frameCount++; }
    static void Reset();

private:
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    static inline double _time = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline float _timeScale = 1.0f;
    static inline float _fixedDeltaTime = 0.02f;
    static inline uint64_t _frameCount = 0;
};
