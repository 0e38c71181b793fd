/*
 * Advances a scaled game clock and an unscaled one in step, so a scale set during a frame first
 * counts at the next BeginFrame.
 */
#include "platform/Time.h"

#include "platform/Debug.h"

#include <algorithm>
#include <cmath>
#include <string>

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale)) {
        Debug::LogError("Time: time scale " + std::to_string(scale) + " ignored; it stays " +
                        std::to_string(_timeScale));
        return;
    }
    _timeScale = std::max(0.0f, scale);
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds)) {
        Debug::LogError("Time: physics step " + std::to_string(seconds) + " ignored");
        return;
    }
    // The floor keeps the step above zero: 0 or a negative value becomes 0.0001 s.
    _fixedDeltaTime = std::max(1e-4f, seconds);
}

void Time::BeginFrame(float frameSeconds) {
    // A broken clock reading (NaN, infinity) counts as no time rather than poisoning every clock.
    float frame = std::isfinite(frameSeconds) ? std::clamp(frameSeconds, 0.0f, MaxFrameTime) : 0.0f;
    _unscaledDeltaTime = frame;
    // At scale 0.5, a 0.5 s frame is first capped to 1/3 s and then adds about 0.167 s.
    _deltaTime = frame * _timeScale;
    _time += _deltaTime;
    _unscaledTime += frame;
}

void Time::Reset() {
    _deltaTime = 0.0f;
    _unscaledDeltaTime = 0.0f;
    _time = 0.0;
    _unscaledTime = 0.0;
    _timeScale = 1.0f;
    _fixedDeltaTime = 0.02f;
    _frameCount = 0;
}
