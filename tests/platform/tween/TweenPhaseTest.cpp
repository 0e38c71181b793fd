// Where tweens run in the frame, and speed-based durations.
#include "TweenFixture.h"
#include "platform/Debug.h"
#include "platform/Mathf.h"

#include <cmath>
#include <vector>

namespace {
// A camera framing offset that LateUpdate code writes and reads, as the camera rig does.
class Framing : public Behaviour {
public:
    float offset = 0.0f;
    float writeInLateUpdate = -1.0f; // >= 0: LateUpdate writes this value once
    std::vector<float> seenInLateUpdate;

protected:
    void Update() override {}
    void LateUpdate() override {
        seenInLateUpdate.push_back(offset);
        if (writeInLateUpdate >= 0.0f) {
            offset = writeInLateUpdate;
            writeInLateUpdate = -1.0f;
        }
    }
};
} // namespace

TEST_F(TweenTest, NormalTweensRunBeforeLateUpdateAndLateTweensAfterIt) {
    auto* framing = GameObject::New("Cam")->AddComponent<Framing>();
    Engine::Step(Frame); // Start
    framing->seenInLateUpdate.clear();
    auto get = [framing] { return framing->offset; };
    auto set = [framing](float v) { framing->offset = v; };

    Tweens::To(framing, get, set, 4.0f, 1.0f).SetEase(Ease::Linear);
    Engine::Step(Frame);
    EXPECT_EQ(framing->seenInLateUpdate.back(), 1.0f); // written before LateUpdate of the same frame
    Tweens::Kill(framing);

    // The late tween is created now, but reads its start in the late phase: after LateUpdate wrote 10.
    framing->writeInLateUpdate = 10.0f;
    Tweens::To(framing, get, set, 14.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Engine::Step(Frame);
    EXPECT_EQ(framing->seenInLateUpdate.back(), 1.0f);
    EXPECT_EQ(framing->offset, 11.0f);
    Engine::Step(Frame);
    EXPECT_EQ(framing->seenInLateUpdate.back(), 11.0f); // LateUpdate sees the previous frame's value
    EXPECT_EQ(framing->offset, 12.0f);
}

TEST_F(TweenTest, SwitchingPhaseBackAndForthKeepsOneStepPerFrame) {
    GameObject* owner = GameObject::New("Owner");
    float value = 0;
    int updates = 0;
    Tween t = Tweens::To(
                  owner, [&] { return value; }, [&](float v) { value = v; }, 8.0f, 2.0f)
                  .SetEase(Ease::Linear)
                  .OnUpdate([&] { updates++; });
    Engine::Step(Frame);
    t.SetUpdate(true).SetUpdate(false).SetUpdate(true);
    Frames(3);
    t.SetUpdate(false);
    Frames(2);
    EXPECT_EQ(updates, 6);
    EXPECT_FLOAT_EQ(value, 6.0f);
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeedFromTheStartValue) {
    Transform* mover = NewTransform("Mover");
    mover->SetLocalPosition({3, 0, 0});
    Tween slide = Tweens::MoveLocalX(mover, -3, 2.0f).SetSpeedBased().SetEase(Ease::Linear); // 6 units at 2/s

    Transform* axe = NewTransform("Axe");
    Tween swing = Tweens::RotateLocal(axe, Vector3(0, 0, 45), 50.0f).SetSpeedBased().SetEase(Ease::Linear);

    Transform* sinker = NewTransform("Sinker");
    Tween sink = Tweens::Move(sinker, {0, -3, -4}, 2.5f).SetSpeedBased(); // 5 units at 2.5/s

    GameObject* owner = GameObject::New("Owner");
    float speed = 1.0f;
    // Starts after a delay, from the value at that moment: 7 -> 1 at 3/s.
    Tween value = Tweens::To(
                      owner, [&] { return speed; }, [&](float v) { speed = v; }, 1.0f, 3.0f)
                      .SetSpeedBased()
                      .SetDelay(0.5f);
    speed = 7.0f;

    Frames(3);                     // 0.75 s
    EXPECT_TRUE(swing.IsActive()); // 45 degrees at 50 per second: 0.9 s
    Frames(1);                     // 1.0 s
    EXPECT_FALSE(swing.IsActive());
    EXPECT_NEAR(Mathf::DeltaAngle(0, axe->localEulerAngles().z), 45.0f, 1e-2f);
    Frames(2); // 1.5 s: half of the 3 s slide
    EXPECT_EQ(mover->localPosition().x, 0.0f);
    EXPECT_TRUE(sink.IsActive());
    Frames(2); // 2.0 s
    EXPECT_FALSE(sink.IsActive());
    EXPECT_EQ(sinker->position(), Vector3(0, -3, -4));
    EXPECT_TRUE(value.IsActive());
    Frames(2); // 2.5 s: the value tween started at 0.5 s and needs 2 s
    EXPECT_FALSE(value.IsActive());
    EXPECT_EQ(speed, 1.0f);
    EXPECT_TRUE(slide.IsActive());
    Frames(2); // 3.0 s
    EXPECT_FALSE(slide.IsActive());
    EXPECT_EQ(mover->localPosition().x, -3.0f);
}

TEST_F(TweenTest, SpeedBasedYoyoLoopsKeepTheirCycleLength) {
    Transform* obstacle = NewTransform("Obstacle");
    obstacle->SetLocalPosition({0, 0.75f, 0});
    // Already where it should go: nothing to do, the tween ends at once.
    Tween none = Tweens::MoveLocalY(obstacle, 0.75f, 2.0f).SetSpeedBased().SetLoops(2, Tween::LoopType::Yoyo);
    Engine::Step(Frame);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(obstacle->localPosition().y, 0.75f);

    Tween upDown = Tweens::MoveLocalY(obstacle, 1.75f, 2.0f)
                       .SetSpeedBased()
                       .SetEase(Ease::Linear)
                       .SetLoops(2, Tween::LoopType::Yoyo); // 0.5 s up, 0.5 s down
    Frames(2);
    EXPECT_NEAR(obstacle->localPosition().y, 1.75f, 1e-5f);
    Engine::Step(Frame);
    EXPECT_NEAR(obstacle->localPosition().y, 1.25f, 1e-5f);
    Engine::Step(Frame);
    EXPECT_FALSE(upDown.IsActive());
    EXPECT_EQ(obstacle->localPosition().y, 0.75f);
}

TEST_F(TweenTest, ASpeedThatIsNotPositiveCompletesAtOnceWithAWarning) {
    Debug::Capture capture;
    Transform* t = NewTransform();
    Tween tween = Tweens::MoveX(t, 5, 0.0f).SetSpeedBased();
    Engine::Step(Frame);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(t->position().x, 5.0f);
    EXPECT_TRUE(capture.Contains(Debug::Level::Warning, "speed"));
}

TEST_F(TweenTest, PunchesIgnoreSpeedBased) {
    Transform* gate = NewTransform("Gate");
    Tween punch = Tweens::PunchScale(gate, {0.1f, 0.1f, 0.1f}, 0.5f).SetSpeedBased();
    Engine::Step(Frame);
    EXPECT_TRUE(punch.IsActive());
    Engine::Step(Frame);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(gate->localScale(), Vector3(1, 1, 1));
}
