// Jump pads, the swing, bridges and speed roads.
#include "course/BridgeController.h"
#include "course/CourseWorld.h"
#include "course/JumpController.h"
#include "course/PlatformController.h"
#include "course/SwingController.h"
#include "drawing/MeshMaker.h"
#include "platform/Mathf.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/input/Screen.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/ui/Animator.h"
#include "player/PlayerVfxController.h"

#include <cmath>
#include <tuple>

namespace {

class SetPieceTest : public CourseWorld {
protected:
    TrailRenderer* Trail() const {
        return runner()->GetComponent<PlayerVfxController>()->_trailRenderer.Get();
    }
};

// ---- jump pads ----

TEST_F(SetPieceTest, JumpPadLaunchesByItsOffsetEveryTime) {
    BuildCourse([] { CourseElements::AddJumpPad(Vector3(0.0f, 0.0f, 4.0f), Vector3(0.0f, 0.0f, 7.0f)); });
    StartRun();
    Animator* animator = Find<JumpController>()->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->enabled());
    ASSERT_TRUE(RunUntil([&] { return Movement()->IsJumping; }, 2.0f));
    EXPECT_TRUE(animator->enabled()) << "the pad's launch animation";
    const float from = RunnerPosition().z;
    EXPECT_EQ(Pulses(Haptics::Kind::MediumImpact), 1);
    float highest = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            highest = std::max(highest, RunnerPosition().y);
            return !Movement()->IsJumping;
        },
        2.0f));
    EXPECT_NEAR(RunnerPosition().z - from, 7.0f, 0.3f);
    EXPECT_NEAR(highest, 4.0f, 0.1f) << "a level jump rises 4";
    // No latch: back onto the pad, and up again.
    runner()->transform()->SetPosition(Vector3(0.0f, 0.0f, 2.0f));
    ASSERT_TRUE(RunUntil([&] { return Movement()->IsJumping; }, 1.0f));
    EXPECT_EQ(Pulses(Haptics::Kind::MediumImpact), 2);
}

// The rig's collider (layer 19) launches the runner only on the end-game strip.
TEST_F(SetPieceTest, JumpPadTakesTheRigOnlyOnTheFinishWall) {
    for (bool onFinishWall : {false, true}) {
        BuildCourse([] { CourseElements::AddJumpPad(Vector3(0.0f, 0.0f, 4.0f)); });
        runner()->GetComponent<CapsuleCollider>()->SetEnabled(false);
        StartRun();
        if (onFinishWall) PlayerController::ChangeState(States::OnFinishWall);
        const bool jumped = RunUntil([&] { return Movement()->IsJumping; }, 1.5f);
        EXPECT_EQ(jumped, onFinishWall);
        TearDown();
        SetUp();
    }
}

// ---- the swing ----

class SwingTest : public SetPieceTest {
protected:
    SwingController* Swing() const { return Find<SwingController>(); }
    float Tilt() const { return Mathf::DeltaAngle(0.0f, Swing()->transform()->localEulerAngles().z); }
    // A swing at z = 4 and a runner of a few pieces heading for it.
    void Mount() {
        BuildCourse([] { CourseElements::AddSwing(4.0f); });
        FillStack(6);
        StartRun();
        ASSERT_TRUE(RunUntil([&] { return Swing()->isHit(); }, 2.0f));
    }
    bool Released() const { return runner()->transform()->parent() == nullptr; }
};

TEST_F(SwingTest, PicksTheRunnerUpCarriesItAndDropsItAhead) {
    EventRecorder<bool> camera(EventManager::OnBackCameraStatus);
    Mount();
    const float arrivedAt = Swing()->playerCachedY();
    EXPECT_EQ(PlayerController::PlayerState, States::OnSwing);
    EXPECT_EQ(runner()->transform()->parent(), Swing()->transform());
    EXPECT_EQ(Swing()->gameObject()->layer(), 0);
    EXPECT_FALSE(Trail()->emitting());
    ASSERT_EQ(camera.count(), 1u);
    EXPECT_TRUE(std::get<0>(camera.values[0]));
    const float start = Swing()->transform()->position().z;

    // The seat takes the top shell's growth.
    StepSeconds(0.6f);
    EXPECT_NEAR(Swing()->_swingSkinMesh->GetBlendShapeWeight(1), Weight(TopShell(), 1), 1e-3f);
    // Mount (0.5 s), then 28 units at 9 per second.
    ASSERT_TRUE(RunUntil([&] { return Released(); }, 5.0f));
    EXPECT_NEAR(Swing()->transform()->position().z, start + 28.0f, 1e-3f);
    EXPECT_EQ(PlayerController::PlayerState, States::Run);
    ASSERT_EQ(camera.count(), 2u);
    EXPECT_FALSE(std::get<0>(camera.values[1]));
    EXPECT_TRUE(Trail()->emitting());

    // Lands at the height it arrived at, 5 beyond the swing's final position; then the swing is spent.
    ASSERT_TRUE(RunUntil([&] { return !Swing()->isHit(); }, 1.0f));
    EXPECT_NEAR(RunnerPosition().y, arrivedAt, 0.05f);
    EXPECT_NEAR(RunnerPosition().z, start + 28.0f + 5.0f, 0.3f);
    EXPECT_EQ(count(), 6);
}

TEST_F(SwingTest, LongDragTiltsToThirtyDegreesAndNoFurther) {
    Mount();
    const float x0 = static_cast<float>(Screen::width()) * 0.2f;
    const float y = static_cast<float>(Screen::height()) * 0.3f;
    input.Press(0, Vector2(x0, y));
    Step();
    float most = 0.0f;
    for (int i = 1; i <= 90; ++i) {
        input.Move(0, Vector2(x0 + 6.0f * static_cast<float>(i), y));
        Step();
        most = std::max(most, Tilt());
    }
    EXPECT_NEAR(Tilt(), 30.0f, 1e-3f);
    EXPECT_LE(most, 30.0f + 1e-3f);
    // With the finger up and the drag died away, the swing keeps its angle.
    input.Release(0);
    StepSeconds(0.6f);
    const float kept = Tilt();
    StepSeconds(0.5f);
    EXPECT_NEAR(Tilt(), kept, 0.05f);
    EXPECT_NEAR(kept, 30.0f, 1e-3f);
}

TEST_F(SwingTest, NoDragKeepsTheAngle) {
    Mount();
    StepSeconds(1.0f);
    EXPECT_NEAR(Tilt(), 0.0f, 1e-3f);
}

// A ride that ends once the level is lost leaves everything as it is.
TEST_F(SwingTest, RideEndingAfterTheLossChangesNothing) {
    EventRecorder<bool> camera(EventManager::OnBackCameraStatus);
    Mount();
    StepSeconds(0.8f);
    stack()->TakeDamageEnemy(10, false);
    ASSERT_EQ(PlayerController::PlayerState, States::Dead);
    StepSeconds(4.0f);
    EXPECT_EQ(PlayerController::PlayerState, States::Dead);
    EXPECT_EQ(camera.count(), 1u) << "no release";
    EXPECT_EQ(runner()->transform()->parent(), Swing()->transform());
}

// ---- bridges ----

class BridgeTest : public SetPieceTest {
protected:
    BridgeController* Bridge() const { return Find<BridgeController>(); }
    void Cross() {
        BuildCourse([] { CourseElements::AddBridge(4.0f, 8.0f, 1.0f); });
        FillStack(8);
        StartRun();
    }
};

TEST_F(BridgeTest, RunnerDrawsAcrossAndPaysPerSegment) {
    EventRecorder<float> enters(EventManager::OnEnterBridge);
    EventRecorder<> exits(EventManager::OnExitBridge);
    Cross();
    ASSERT_TRUE(RunUntil([&] { return Bridge()->isPlayerEnter(); }, 2.0f));
    ASSERT_EQ(enters.count(), 1u);
    EXPECT_EQ(std::get<0>(enters.values[0]), 1.0f);
    EXPECT_TRUE(player()->IsOnBridge);
    ASSERT_TRUE(RunUntil([&] { return exits.count() == 1; }, 3.0f));
    EXPECT_FALSE(Bridge()->isPlayerEnter());
    EXPECT_FALSE(player()->IsOnBridge);
    // About a second on the bridge: one piece when it starts, one more after 0.6 s.
    const size_t strips = FindObjectsOfType<MeshMaker>().size();
    EXPECT_EQ(strips, 2u);
    EXPECT_EQ(count(), 8 - static_cast<int>(strips));
    EXPECT_EQ(LevelStats::Get(LevelStats::Cause::ToBridges), static_cast<int>(strips));
    EXPECT_EQ(enters.count(), 1u);
}

// Leaving once the level is lost or won tells nothing and keeps the bridge entered.
TEST_F(BridgeTest, LeavingAfterTheEndTellsNothing) {
    for (States end : {States::Dead, States::Finish}) {
        EventRecorder<> exits(EventManager::OnExitBridge);
        Cross();
        ASSERT_TRUE(RunUntil([&] { return Bridge()->isPlayerEnter(); }, 2.0f));
        if (end == States::Dead)
            stack()->TakeDamageEnemy(20, false);
        else
            EventManager::OnGameWin.Invoke();
        ASSERT_EQ(PlayerController::PlayerState, end);
        // Carried off the bridge by hand: the level is over, the runner no longer moves itself.
        runner()->transform()->SetPosition(Vector3(0.0f, 0.0f, 20.0f));
        StepSeconds(0.2f);
        EXPECT_EQ(exits.count(), 0u) << PlayerController::StateName(end);
        EXPECT_TRUE(Bridge()->isPlayerEnter()) << PlayerController::StateName(end);
        TearDown();
        SetUp();
    }
}

// ---- speed roads ----

TEST_F(SetPieceTest, SpeedRoadEntersOnceAndEveryLaterContactEndsIt) {
    EventRecorder<float, bool, float> changes(EventManager::ChangeSpeedOnRoads);
    BuildCourse([] { CourseElements::AddSpeedRoad(3.0f, 30.0f, 1.5f, 2.0f); });
    const float start = Movement()->_speed;
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return changes.count() == 1; }, 2.0f));
    EXPECT_EQ(changes.values[0], std::make_tuple(1.5f, false, 2.0f));
    StepSeconds(1.05f);
    EXPECT_NEAR(Movement()->_speed, start * 1.5f, 0.01f);
    ASSERT_TRUE(RunUntil([&] { return changes.count() == 2; }, 2.0f));
    EXPECT_EQ(changes.values[1], std::make_tuple(1.5f, true, 2.0f));
    StepSeconds(1.05f);
    EXPECT_NEAR(Movement()->_speed, start, 0.01f);
    // A third contact (the runner put back on the entry) is an end-of-road contact again.
    runner()->transform()->SetPosition(Vector3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(RunUntil([&] { return changes.count() == 3; }, 2.0f));
    EXPECT_EQ(changes.values[2], std::make_tuple(1.5f, true, 2.0f));
    EXPECT_TRUE(Find<PlatformController>()->isPlayerEnter());
}

} // namespace
