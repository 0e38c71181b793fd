/*
 * Checks how the raw frame length given to Engine::Step turns into the values Time reports: it is
 * limited, then scaled, then added to running clocks. The tests set a scale, step the engine and
 * read Time back, once from inside a behaviour's Update. Time is global, so a scale must be set
 * before the step it should affect and stays in force afterwards.
 */
#include "platform/Time.h"

#include "platform/core/Probe.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
class TimeTest : public CoreTest {};
} // namespace

TEST_F(TimeTest, FrameTimeIsCappedScaledAndCounted) {
    struct Case {
        float frame, scale;
        float delta, unscaled;
    };
    // The rows run in order on one clock with no reset between them, so moving a row changes the
    // sums after it. The cap comes before the scale: 2.0 at scale 2 is cut to 1/3, then doubled to
    // 2/3, while the unscaled delta stays 1/3.
    const std::vector<Case> cases = {
        {1.0f / 60, 1.0f, 1.0f / 60, 1.0f / 60},
        {1.0f, 1.0f, 1.0f / 3, 1.0f / 3}, // a long hitch counts as a third of a second
        {0.25f, 1.0f, 0.25f, 0.25f},
        {-0.5f, 1.0f, 0.0f, 0.0f},
        {0.1f, 0.5f, 0.05f, 0.1f},
        {0.1f, 0.0f, 0.0f, 0.1f},
        {2.0f, 2.0f, 2.0f / 3, 1.0f / 3},
        // A broken clock reading is no time at all: it must not poison the game clock.
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f, 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f, 0.0f, 0.0f},
        {-std::numeric_limits<float>::infinity(), 1.0f, 0.0f, 0.0f},
        {1.0f / 60, 1.0f, 1.0f / 60, 1.0f / 60},
    };
    double clock = 0.0, unscaledClock = 0.0;
    for (size_t i = 0; i < cases.size(); ++i) {
        Time::SetTimeScale(cases[i].scale);
        Engine::Step(cases[i].frame);
        EXPECT_FLOAT_EQ(Time::DeltaTime(), cases[i].delta) << i;
        EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), cases[i].unscaled) << i;
        clock += cases[i].delta;
        unscaledClock += cases[i].unscaled;
        EXPECT_NEAR(Time::GameTimeAsDouble(), clock, 1e-6) << i;
        EXPECT_NEAR(Time::UnscaledTime(), unscaledClock, 1e-5) << i;
        // Frames with a negative or broken length add no time but still count as frames.
        EXPECT_EQ(Time::FrameCount(), i + 1);
    }
}

TEST_F(TimeTest, TimeScaleIsNeverNegativeAndResetRestoresDefaults) {
    Time::SetTimeScale(-2.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // 0.5 differs from both the default 1 and the clamped 0, so a bad value that reset the scale
    // would show.
    Time::SetTimeScale(0.5f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Time::SetTimeScale(bad);
        Time::SetFixedDeltaTime(bad);
        EXPECT_EQ(Time::TimeScale(), 0.5f) << "a non-finite time scale is ignored";
        EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f) << "a non-finite physics step is ignored";
    }
    Time::SetTimeScale(3.0f);
    Engine::Step(0.1f);
    Engine::Reset();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Time::GameTime(), 0.0f);
    EXPECT_EQ(Time::FrameCount(), 0u);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
}

namespace {
class Clock : public Behaviour {
public:
    std::vector<float> seen;

protected:
    void Update() override { seen.push_back(Time::DeltaTime()); }
};
} // namespace

TEST_F(TimeTest, UpdateSeesTheFramesScaledDelta) {
    SceneManager::CreateScene("Test");
    auto* clock = GameObject::New("clock")->AddComponent<Clock>();
    Time::SetTimeScale(0.5f);
    Engine::Step(0.1f);
    Time::SetTimeScale(0.0f);
    Engine::Step(0.1f);
    // Two entries prove that Update also runs at scale 0; it just sees a delta of zero.
    ASSERT_EQ(clock->seen.size(), 2u);
    EXPECT_FLOAT_EQ(clock->seen[0], 0.05f);
    EXPECT_EQ(clock->seen[1], 0.0f);
}
