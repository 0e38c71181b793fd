#include "platform/Time.h"

#include <algorithm>

void Time::SetTimeScale(float scale) { _timeScale = std::max(0.0f, scale); }
void Time::SetFixedDeltaTime(float seconds) { _fixedDeltaTime = std::max(1e-4f, seconds); }

void Time::BeginFrame(float frameSeconds) {
    float frame = std::clamp(frameSeconds, 0.0f, MaxFrameTime);
    _unscaledDeltaTime = frame;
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
