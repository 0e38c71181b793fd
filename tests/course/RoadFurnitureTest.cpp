// Bumps, the centre divider and the turning platform.
#include "course/Bumber.h"
#include "course/CourseWorld.h"
#include "course/ParavaneController.h"
#include "course/RotatePlatform.h"
#include "platform/Mathf.h"

namespace {

using Sides = PlayerMovementController::ParavaneSides;

// Checks road pieces that act on the runner's movement and cost it no stack: a bump that hops the
// body, a divider that limits x, and a platform that turns by itself. The divider works through
// the static ParavaneSide, set on entry and cleared on exit, so the tests wait for that value to
// change before they look at the runner's position. Teleporting the runner back gives the second
// contacts that the one-time behaviour is tested with.
class RoadFurnitureTest : public CourseWorld {
protected:
    Transform* Body() const { return runner()->transform()->Find("Holder/Body"); }
};

TEST_F(RoadFurnitureTest, BumpHopsTheRunnerOnceAndSparesTheStack) {
    BuildCourse([] { CourseElements::AddBump(Vector3(0.0f, 0.0f, 4.0f)); });
    FillStack(3);
    const float rest = Body()->localPosition().y;
    StartRun();
    Bumber* bump = Find<Bumber>();
    ASSERT_TRUE(RunUntil([&] { return bump->isHit(); }, 2.0f));
    EXPECT_EQ(bump->gameObject()->layer(), 0);
    EXPECT_EQ(Pulses(Haptics::Kind::MediumImpact), 1);
    Step(4);
    EXPECT_GT(Body()->localPosition().y, rest + 0.05f);
    EXPECT_EQ(count(), 3);

    // Through it again: no second hop.
    StepSeconds(0.5f);
    runner()->transform()->SetPosition(Vector3(0.0f, 0.0f, 2.0f));
    float highest = rest;
    // The highest point over all 40 frames is kept, because a hop could be over by the time of a
    // single check at the end.
    for (int i = 0; i < 40; ++i) {
        Step();
        highest = std::max(highest, Body()->localPosition().y);
    }
    EXPECT_NEAR(highest, rest, 1e-4f);
    EXPECT_EQ(Pulses(Haptics::Kind::MediumImpact), 1);
}

// The side comes from the runner's x when it enters; exactly 0 is the left side.
TEST_F(RoadFurnitureTest, DividerHoldsTheRunnerOnTheSideItEntered) {
    struct Case {
        float x;
        Sides side;
        float lowest, highest; // where the clamp keeps it
    };
    // The case at x = 0 starts outside both allowed ranges, so the clamp has to move it to -0.5 or
    // further left.
    for (Case c : {Case{0.0f, Sides::Left, -2.75f, -0.5f}, Case{-0.4f, Sides::Left, -2.75f, -0.5f},
                   Case{0.4f, Sides::Right, 0.5f, 2.75f}}) {
        BuildCourse([] { CourseElements::AddDivider(3.0f, 6.0f); }, Vector3(c.x, 0.0f, 0.0f));
        StartRun();
        ASSERT_TRUE(RunUntil([] { return PlayerMovementController::ParavaneSide != Sides::None; }, 2.0f))
            << c.x;
        EXPECT_EQ(PlayerMovementController::ParavaneSide, c.side) << c.x;
        // Gives the clamp time to act after the side is set, before x is compared with the limits.
        Step(2);
        EXPECT_GE(RunnerPosition().x, c.lowest) << c.x;
        EXPECT_LE(RunnerPosition().x, c.highest) << c.x;
        ASSERT_TRUE(RunUntil([] { return PlayerMovementController::ParavaneSide == Sides::None; }, 2.0f))
            << c.x;
        EXPECT_GT(RunnerPosition().z, 8.0f) << "cleared on leaving its end";
        // Each case needs a new course because a divider sets its side only once. SetUp follows so
        // that the next case, or the fixture's own TearDown at the end, finds a world that is set
        // up.
        TearDown();
        SetUp();
    }
}

// A second entry never sets the side again, but every exit clears it.
TEST_F(RoadFurnitureTest, DividerSetsTheSideOnceAndClearsItOnEveryExit) {
    BuildCourse([] { CourseElements::AddDivider(3.0f, 4.0f); });
    StartRun();
    ASSERT_TRUE(RunUntil([] { return PlayerMovementController::ParavaneSide == Sides::Left; }, 2.0f));
    ASSERT_TRUE(RunUntil([] { return PlayerMovementController::ParavaneSide == Sides::None; }, 2.0f));
    // At x = 1 a fresh divider would choose the right side, so a side set on this second pass
    // could not be mistaken for the first one.
    runner()->transform()->SetPosition(Vector3(1.0f, 0.0f, 1.0f));
    StepSeconds(1.5f);
    EXPECT_EQ(PlayerMovementController::ParavaneSide, Sides::None);
    EXPECT_GT(RunnerPosition().z, 8.0f);
    // An exit while another component set the side clears it too.
    runner()->transform()->SetPosition(Vector3(0.0f, 0.0f, 4.0f));
    // Lets one frame run with the runner at z = 4 before the side is overwritten, so that what
    // follows is an exit.
    Step();
    PlayerMovementController::ParavaneSide = Sides::Right;
    ASSERT_TRUE(RunUntil([] { return PlayerMovementController::ParavaneSide == Sides::None; }, 2.0f));
}

TEST_F(RoadFurnitureTest, TurningPlatformTurnsSixtyDegreesEveryThreeSeconds) {
    BuildCourse([] { CourseElements::AddRotatingPlatform(Vector3(2.0f, 0.0f, 20.0f)); });
    Transform* disc = Find<RotatePlatform>()->transform();
    // Sixty degrees in 3 s is 20 per second, which gives 30 after 1.5 s and 150 after 7.5 s. Both
    // stay below 180, where DeltaAngle would wrap to negative values.
    StepSeconds(1.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, disc->eulerAngles().y), 30.0f, 0.5f);
    StepSeconds(6.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, disc->eulerAngles().y), 150.0f, 0.5f);
    EXPECT_NEAR(disc->eulerAngles().x, 0.0f, 1e-2f);
}

} // namespace
