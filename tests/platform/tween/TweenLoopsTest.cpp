// Loop modes, counted cycles, yoyo returns and incremental drift.
#include "TweenFixture.h"
#include "platform/Mathf.h"

#include <vector>

namespace {
// Frames are counted from creation, not from the previous sample, so a row has to list them in
// ascending order.
struct Sample {
    int frame; // quarter seconds since creation
    float value;
};
struct LoopCase {
    const char* name;
    int loops;
    Tween::LoopType type;
    Ease ease;
    std::vector<Sample> samples; // value 0 -> 10 over 1 s per cycle
    // Must be greater than the row's last sample frame, since the tween is expected to be active
    // at every sample.
    int framesToEnd;             // -1: never ends
    // Not read for endless rows.
    float endValue;
};
} // namespace

TEST_F(TweenTest, LoopModesRunTheirCyclesAndEndWhereTheLastCycleEnds) {
    using L = Tween::LoopType;
    // Four frames make a cycle. Incremental at frame 6 is one full cycle and a half: 10 + 5 = 15.
    // Eased yoyo at frame 5 is a quarter into the way back, so the curve is read at 0.75: 1 - 0.25
    // * 0.25 = 0.9375, giving 9.375. Endless yoyo at frame 41 has ten cycles behind it and runs
    // forwards, 2.5; at frame 45 it has eleven and runs backwards, 7.5.
    const std::vector<LoopCase> cases = {
        {"single", 1, L::Restart, Ease::Linear, {{2, 5}}, 4, 10},
        {"restart", 3, L::Restart, Ease::Linear, {{2, 5}, {5, 2.5f}, {10, 5}}, 12, 10},
        {"yoyo there and back", 2, L::Yoyo, Ease::Linear, {{2, 5}, {5, 7.5f}, {7, 2.5f}}, 8, 0},
        // Backwards cycles play the curve backwards in time: OutQuad leaves the end slowly.
        {"yoyo eases backwards", 2, L::Yoyo, Ease::OutQuad, {{2, 7.5f}, {5, 9.375f}, {6, 7.5f}}, 8, 0},
        {"yoyo odd count ends at the end", 3, L::Yoyo, Ease::Linear, {{6, 5}, {10, 5}}, 12, 10},
        {"incremental", 3, L::Incremental, Ease::Linear, {{2, 5}, {6, 15}, {10, 25}}, 12, 30},
        {"endless restart", -1, L::Restart, Ease::Linear, {{2, 5}, {41, 2.5f}}, -1, 0},
        {"endless yoyo", -1, L::Yoyo, Ease::Linear, {{2, 5}, {41, 2.5f}, {45, 7.5f}}, -1, 0},
        {"zero loops count as one", 0, L::Yoyo, Ease::Linear, {{2, 5}}, 4, 10},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* owner = GameObject::New("Owner");
        float value = 0.0f;
        int completions = 0;
        Tween t = Tweens::To(
                      owner, [&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                      .SetLoops(c.loops, c.type)
                      .SetEase(c.ease)
                      .OnComplete([&] { completions++; });
        int frame = 0;
        for (const Sample& s : c.samples) {
            Frames(s.frame - frame);
            frame = s.frame;
            EXPECT_NEAR(value, s.value, 1e-4f) << "at frame " << frame;
            EXPECT_TRUE(t.IsActive());
        }
        if (c.framesToEnd < 0) {
            Frames(400);
            EXPECT_TRUE(t.IsActive());
            // The setter and callback refer to locals of this loop body, so an endless tween must
            // be stopped before they go out of scope.
            t.Kill();
            continue;
        }
        // Advances to one frame before the end, so the next step alone has to finish the tween.
        // For the restart row that is 12 - 1 - 10 = 1 frame.
        Frames(c.framesToEnd - 1 - frame);
        EXPECT_TRUE(t.IsActive()) << "ended early";
        Engine::Step(Frame);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(value, c.endValue);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, AFrameLongerThanSeveralCyclesCountsEveryCycle) {
    GameObject* owner = GameObject::New("Owner");
    float restart = 0, incremental = 0;
    Tween a = Tweens::To(
                  owner, [&] { return restart; }, [&](float v) { restart = v; }, 1.0f, 0.125f)
                  .SetEase(Ease::Linear)
                  .SetLoops(5);
    Tween b = Tweens::To(
                  owner, [&] { return incremental; }, [&](float v) { incremental = v; }, 1.0f, 0.125f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, Tween::LoopType::Incremental);
    Engine::Step(0.3125f); // two and a half cycles in one frame
    // Restart drops the two whole cycles and keeps the half; Incremental keeps them and adds it, 2
    // + 0.5.
    EXPECT_FLOAT_EQ(restart, 0.5f);
    EXPECT_FLOAT_EQ(incremental, 2.5f);
    // Brings the total to 0.625 s, exactly five cycles: the finite tween ends on its end value
    // instead of wrapping to 0, and the endless one carries on.
    Engine::Step(0.3125f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(restart, 1.0f);
    EXPECT_FLOAT_EQ(incremental, 5.0f);
    EXPECT_TRUE(b.IsActive());
}

TEST_F(TweenTest, IncrementalLoopsAddTheSameChangeWithoutDrifting) {
    GameObject* owner = GameObject::New("Owner");
    float value = 1.0f;
    Tweens::To(
        owner, [&] { return value; }, [&](float v) { value = v; }, 1.1f, 0.25f)
        .SetEase(Ease::Linear)
        .SetLoops(400, Tween::LoopType::Incremental);
    // A cycle lasts one frame and adds 0.1, so the value should be 21 here and 41 at the end. Both
    // checks use the same tolerance, which leaves little room for an error that grows with the
    // cycle count.
    Frames(200); // 200 of the 400 cycles
    EXPECT_NEAR(value, 1.0f + 200 * 0.1f, 2e-3f);
    Frames(200);
    EXPECT_NEAR(value, 1.0f + 400 * 0.1f, 2e-3f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, IncrementalRotationKeepsTurningByTheSameAngle) {
    // A platform that turns 60 degrees every 3 s for ever, about the vertical axis.
    Transform* platform = NewTransform("Platform");
    platform->SetRotation(Mathf::Euler(0, 10, 0));
    // The start and end rotations only define the change, 70 - 10 = 60 degrees per cycle, which is
    // 5 degrees per frame.
    Tweens::Rotate(platform, Vector3(0, 70, 0), 3.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, Tween::LoopType::Incremental);
    Frames(6); // 1.5 s
    EXPECT_NEAR(platform->eulerAngles().y, 40.0f, 1e-2f);
    // Makes 36 frames in total: 10 + 180 = 190.
    Frames(30); // 9 s: three turns
    EXPECT_NEAR(platform->eulerAngles().y, 190.0f, 1e-2f);
    Frames(36); // 18 s: six turns, all the way round
    // After 72 frames the yaw is 370, the same heading as at the start. Errors from composing the
    // turns would show here, and a tilting axis in the x check.
    EXPECT_NEAR(Mathf::DeltaAngle(platform->eulerAngles().y, 10.0f), 0.0f, 2e-2f);
    EXPECT_NEAR(platform->eulerAngles().x, 0.0f, 1e-2f);
}

TEST_F(TweenTest, YoyoRotationSwingsBetweenRestAndTarget) {
    Transform* cursor = NewTransform("Cursor");
    cursor->SetLocalRotation(Mathf::Euler(0, 0, 27));
    Tweens::RotateLocal(cursor, Vector3(0, 0, -27), 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, Tween::LoopType::Yoyo);
    // Ends exactly on the turning point, where the end of the forward cycle and the start of the
    // backward one give the same angle. Two frames later the swing is half way back, at 0.
    Frames(4);
    // The angle may be read back as 333, which DeltaAngle turns into -27.
    EXPECT_NEAR(Mathf::DeltaAngle(0, cursor->localEulerAngles().z), -27.0f, 1e-2f);
    Frames(2);
    EXPECT_NEAR(Mathf::DeltaAngle(0, cursor->localEulerAngles().z), 0.0f, 1e-2f);
    Frames(2);
    EXPECT_NEAR(Mathf::DeltaAngle(0, cursor->localEulerAngles().z), 27.0f, 1e-2f);
}

TEST_F(TweenTest, CompletingAnEndlessTweenStopsAtTheEndOfItsCurrentCycle) {
    GameObject* owner = GameObject::New("Owner");
    float value = 0;
    int completions = 0;
    Tween t = Tweens::To(
                  owner, [&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                  .SetLoops(-1, Tween::LoopType::Yoyo)
                  .OnComplete([&] { completions++; });
    Frames(5); // in the second, backwards cycle
    // The cycle under way leads back to the start, so the value must jump to 0 rather than 10, and
    // the callback must run within this call, as no further frame is stepped.
    t.Complete();
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompletingAFiniteTweenEarlyJumpsToTheEndOfItsLastLoop) {
    GameObject* owner = GameObject::New("Owner");
    float yoyo = 0, incremental = 0;
    Tween a = Tweens::To(
                  owner, [&] { return yoyo; }, [&](float v) { yoyo = v; }, 10.0f, 1.0f)
                  .SetLoops(4, Tween::LoopType::Yoyo);
    Tween b = Tweens::To(
                  owner, [&] { return incremental; }, [&](float v) { incremental = v; }, 10.0f, 1.0f)
                  .SetLoops(4, Tween::LoopType::Incremental);
    Frames(1);
    a.Complete();
    b.Complete();
    // Both are still in their first cycle, whose end would be 10. Instead all four loops count: an
    // even number of yoyo cycles returns to 0, and four increments of 10 make 40.
    EXPECT_EQ(yoyo, 0.0f);
    EXPECT_EQ(incremental, 40.0f);
}
