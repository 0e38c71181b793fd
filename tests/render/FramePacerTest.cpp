#include "render/FramePacer.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

namespace {
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
} // namespace

TEST(FramePacer, TheFirstFrameGetsTheDefaultLengthAndLaterOnesTheRealGap) {
    FramePacer pacer;
    Clock::time_point t0{};
    EXPECT_FLOAT_EQ(pacer.BeginFrame(t0 + 1s, 0.02f), 0.02f);
    EXPECT_NEAR(pacer.BeginFrame(t0 + 1s + 25ms), 0.025f, 1e-6f);
}

// Deadlines chain one period apart from the frame's start, so short frames wait out the rest of the
// period and the average rate holds.
TEST(FramePacer, DeadlinesFollowEachOtherByOnePeriod) {
    FramePacer pacer;
    Clock::time_point start = Clock::time_point{} + 10s;
    pacer.BeginFrame(start);
    Clock::time_point d1 = pacer.NextFrameAt(start + 4ms, 50); // a 4 ms frame at 50 fps
    EXPECT_NEAR(Ms(d1 - start), 20.0, 1e-6);
    pacer.BeginFrame(d1);
    Clock::time_point d2 = pacer.NextFrameAt(d1 + 25ms, 50); // a slow 25 ms frame: no wait...
    EXPECT_NEAR(Ms(d2 - start), 40.0, 1e-6);                 // ...and the deadline stays on the grid
    EXPECT_LT(d2, d1 + 25ms);
}

TEST(FramePacer, FallingFarBehindStartsAfreshInsteadOfRushingFrames) {
    FramePacer pacer;
    Clock::time_point start = Clock::time_point{} + 10s;
    pacer.BeginFrame(start);
    Clock::time_point d1 = pacer.NextFrameAt(start, 60);
    Clock::time_point late = d1 + 500ms; // a hitch of half a second
    pacer.BeginFrame(late);
    EXPECT_EQ(pacer.NextFrameAt(late, 60), late);
    Clock::time_point d3 = pacer.NextFrameAt(late + 1ms, 60);
    EXPECT_NEAR(Ms(d3 - late), 1000.0 / 60.0, 1e-3);
}

TEST(FramePacer, NoTargetMeansNoWait) {
    FramePacer pacer;
    Clock::time_point now = Clock::time_point{} + 3s;
    pacer.BeginFrame(now);
    for (int fps : {0, -1})
        EXPECT_EQ(pacer.NextFrameAt(now + 1ms, fps), now + 1ms);
}

TEST(FramePacer, AfterResumeThePausedTimeIsNotOneLongFrame) {
    FramePacer pacer;
    Clock::time_point t{};
    pacer.BeginFrame(t);
    pacer.Resume();
    EXPECT_FLOAT_EQ(pacer.BeginFrame(t + 30s, 1.0f / 60), 1.0f / 60);
}
