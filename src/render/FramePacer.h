#pragma once
// Paces the desktop loop to a target frame rate. Deadlines follow each other by exactly one period so the
// average rate holds; a loop that falls more than a period behind starts counting afresh instead of
// rushing frames to catch up. Pure arithmetic on time points, so it can be driven by any clock.
#include <chrono>

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Marks the start of a frame; returns the real seconds since the previous frame's start
    // (firstFrameSeconds for the first frame and after Resume).
    float BeginFrame(Clock::time_point now, float firstFrameSeconds = 1.0f / 60.0f);
    // Called after a frame's work: when the next frame may start at targetFps, one period after the
    // previous deadline (or after this frame's start); now (no wait) for targetFps <= 0.
    Clock::time_point NextFrameAt(Clock::time_point now, int targetFps);
    // Forgets the past: after a pause the paused time is not counted as a frame.
    void Resume() { _hasLast = _hasDeadline = false; }
    // Sleeps until the time point (returns at once when it has passed).
    static void SleepUntil(Clock::time_point when);

private:
    Clock::time_point _last{};
    Clock::time_point _deadline{};
    bool _hasLast = false;
    bool _hasDeadline = false;
    int _fps = 0;
};
