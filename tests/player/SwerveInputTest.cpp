// The drag input: a horizontal finger drag eased into MoveFactorX, pixels per frame.
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/input/ScriptedInput.h"
#include "player/SwerveInputSystem.h"

#include <gtest/gtest.h>

namespace {

constexpr float FingerY = 600.0f;

// Plays one finger against a SwerveInputSystem in a scene of its own. Press and Drag set the
// finger and then step one frame, so one call is one frame of input, and _x remembers the finger's
// place so that drags can be given as distances.
class SwerveInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        input.Install();
        SceneManager::AddScene("Swerve Test", [this](Scene&) {
            _swerve = GameObject::New("Swerve")->AddComponent<SwerveInputSystem>();
        });
        SceneManager::LoadScene("Swerve Test");
        // Runs the scene's builder, which fills _swerve; Factor() can't be called before this.
        SceneManager::ProcessPendingLoads();
        Step();
    }
    void TearDown() override {
        // The time scale is global, so a test that ends while paused would otherwise freeze the
        // next one.
        Time::SetTimeScale(1.0f);
        Engine::Reset();
    }

    void Step(float seconds = 1.0f / 60.0f) { Engine::Step(seconds); }
    float Factor() const { return _swerve.Get()->MoveFactorX(); }

    void Press(float x) {
        _x = x;
        input.Press(0, Vector2(x, FingerY));
        Step();
    }
    void Drag(float dx, float seconds = 1.0f / 60.0f) {
        _x += dx;
        input.Move(0, Vector2(_x, FingerY));
        Step(seconds);
    }

    ScriptedInput input;
    Ref<SwerveInputSystem> _swerve;
    float _x = 0.0f;
};

TEST_F(SwerveInputTest, TheFactorEasesTowardsTheDragOfEachFrame) {
    Press(500.0f);
    EXPECT_FLOAT_EQ(Factor(), 0.0f); // the press only takes the reference
    // A sixth of the way each frame at 60 frames a second: 12 → 2, 3.667, 5.056; then −6 → 3.213.
    Drag(12.0f);
    EXPECT_NEAR(Factor(), 2.0f, 1e-4f);
    Drag(12.0f);
    EXPECT_NEAR(Factor(), 3.6667f, 1e-4f);
    Drag(12.0f);
    EXPECT_NEAR(Factor(), 5.0556f, 1e-4f);
    Drag(-6.0f);
    EXPECT_NEAR(Factor(), 5.0556f + (-6.0f - 5.0556f) / 6.0f, 1e-4f);
}

TEST_F(SwerveInputTest, WhenTheFingerLiftsTheFactorDecaysBy1MinusDtTimes10AFrame) {
    Press(300.0f);
    for (int i = 0; i < 40; ++i)
        Drag(15.0f);
    // Each frame leaves 5/6 of the gap, so after 40 frames about 0.01 of the 15 is missing, inside
    // the tolerance of 0.02.
    ASSERT_NEAR(Factor(), 15.0f, 0.02f);
    input.Release(0);
    float previous = Factor();
    for (int i = 0; i < 20; ++i) {
        Step();
        EXPECT_NEAR(Factor(), previous * (5.0f / 6.0f), 1e-5f) << "frame " << i;
        previous = Factor();
    }
    EXPECT_GT(Factor(), 0.0f);
}

TEST_F(SwerveInputTest, AFingerHeldStillAlsoDecaysTheFactor) {
    Press(300.0f);
    for (int i = 0; i < 10; ++i)
        Drag(-20.0f);
    float previous = Factor();
    ASSERT_LT(previous, -10.0f);
    Drag(0.0f);
    EXPECT_NEAR(Factor(), previous * (5.0f / 6.0f), 1e-4f);
}

TEST_F(SwerveInputTest, AFreshPressDoesNotCountTheJumpFromTheLastFinger) {
    Press(200.0f);
    Drag(10.0f);
    input.Release(0);
    Step();
    float before = Factor();
    Press(900.0f); // 690 px away from where the last finger lifted; the press frame only takes the reference
    // The press frame doesn't decay the factor either: it stays at 10 / 6 * 5 / 6 = 1.389.
    EXPECT_FLOAT_EQ(Factor(), before);
    Drag(6.0f);
    EXPECT_NEAR(Factor(), before + (6.0f - before) / 6.0f, 1e-4f);
}

TEST_F(SwerveInputTest, TheEasingFractionIsTenTimesTheFrameTimeAtMostOne) {
    struct Case {
        float seconds;
        float fraction;
    };
    // Ten times 0.25 is 2.5, held at 1. Without that limit the 30 pixel drag would overshoot to
    // 75.
    const Case cases[] = {{1.0f / 30.0f, 1.0f / 3.0f}, {0.05f, 0.5f}, {0.1f, 1.0f}, {0.25f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.seconds));
        Press(500.0f);
        Drag(30.0f, c.seconds);
        EXPECT_NEAR(Factor(), 30.0f * c.fraction, 1e-4f);
        float held = Factor();
        input.Release(0);
        Step(c.seconds);
        EXPECT_NEAR(Factor(), held * (1.0f - c.fraction), 1e-4f);
        // Settle back to rest for the next case.
        for (int i = 0; i < 300; ++i)
            Step(0.1f);
        // A press leaves the factor as it is, so a remainder here would spoil the next case's
        // expected value.
        ASSERT_FLOAT_EQ(Factor(), 0.0f);
    }
}

TEST_F(SwerveInputTest, WhilePausedTheFactorHoldsAndResumesWithoutAJump) {
    Press(500.0f);
    for (int i = 0; i < 5; ++i)
        Drag(12.0f);
    float held = Factor();
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i)
        Drag(40.0f);
    EXPECT_FLOAT_EQ(Factor(), held);
    Time::SetTimeScale(1.0f);
    // The finger moved 400 pixels during the pause, yet only these 12 count: 7.178 becomes 7.981.
    // A reference left where the pause began would give a drag of 412 and throw the factor to
    // about 75.
    Drag(12.0f);
    EXPECT_NEAR(Factor(), held + (12.0f - held) / 6.0f, 1e-4f);
}

} // namespace
