/*
 * Measures the time between frame starts and works out when the next frame is due, from the time
 * points passed in.
 */
#include "render/FramePacer.h"

#include <thread>

float FramePacer::BeginFrame(Clock::time_point now, float firstFrameSeconds) {
    float seconds = firstFrameSeconds;
    if (_hasLast) seconds = std::chrono::duration<float>(now - _last).count();
    _last = now;
    _hasLast = true;
    return seconds;
}

FramePacer::Clock::time_point FramePacer::NextFrameAt(Clock::time_point now, int targetFps) {
    if (targetFps <= 0) {
        _hasDeadline = false;
        return now;
    }
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    // A new rate or a Resume starts a fresh chain of deadlines.
    if (!_hasDeadline || targetFps != _fps)
        _deadline = (_hasLast ? _last : now) + period;
    else
        _deadline += period;
    // With a 10 ms period, a deadline 25 ms past moves to now, while one 8 ms past is kept.
    if (now - _deadline > period) _deadline = now; // far behind: no burst of catch-up frames
    _fps = targetFps;
    _hasDeadline = true;
    return _deadline;
}

void FramePacer::SleepUntil(Clock::time_point when) {
    if (Clock::now() < when) std::this_thread::sleep_until(when);
}
