// Gates: the price label and its colour, passing onto the path (for free), crashing and bouncing back,
// being judged again, a runner that is stopped or thrown back when it gets on, and swerving on the path.
#include "course/CourseWorld.h"
#include "course/SplineGateController.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"

namespace {

using GateTypes = SplineGateController::GateTypes;
const Color GateGreen(0.14f, 0.94f, 0.0f, 1.0f);
const Color GateRed(1.0f, 0.0f, 0.0f, 1.0f);

class GateTest : public CourseWorld {
protected:
    SplineGateController* Gate() const { return Find<SplineGateController>(); }
    TextMesh* Price() const { return Gate()->_costText.Get(); }
    SplineFollower* Follower() const { return runner()->GetComponent<SplineFollower>(); }
    // A gate at z = 5 with a path of 16 units, a runner of count.
    void Approach(float cost, int runnerCount, GateTypes type = GateTypes::Money) {
        BuildCourse([cost, type] { CourseElements::AddGate(5.0f, cost, type, 16.0f); });
        FillStack(runnerCount);
    }
    bool OnPath() const { return !Movement()->canFollow(); }
};

TEST_F(GateTest, PriceDecidesPassOrCrash) {
    struct Case {
        float cost;
        int count;
        bool passes;
    };
    for (Case c : {Case{5.0f, 5, true}, Case{5.0f, 4, false}, Case{0.0f, 0, true}, Case{2.5f, 3, true},
                   Case{2.5f, 2, false}}) {
        Approach(c.cost, c.count);
        StartRun();
        ASSERT_TRUE(RunUntil([&] { return OnPath() || Movement()->_speed < 0.0f; }, 2.0f))
            << c.cost << "/" << c.count;
        EXPECT_EQ(OnPath(), c.passes) << c.cost << "/" << c.count;
        EXPECT_EQ(count(), c.count) << "a gate never takes pieces";
        EXPECT_EQ(LevelStats::gates().passed, c.passes ? 1 : 0);
        EXPECT_EQ(LevelStats::gates().crashed, c.passes ? 0 : 1);
        if (c.passes) {
            // Along the path to its end, then running again from there.
            ASSERT_TRUE(RunUntil([&] { return !OnPath(); }, 4.0f));
            EXPECT_NEAR(RunnerPosition().z, 21.0f, 0.3f);
            EXPECT_FALSE(Follower()->follow());
        } else {
            // Thrown back at 1.5 times the speed, recovering linearly to 1 in 1 s (one frame of it so far).
            EXPECT_NEAR(Movement()->_speed, -8.2f * 1.5f + (1.0f + 8.2f * 1.5f) / 60.0f, 1e-3f);
            EXPECT_EQ(Pulses(Haptics::Kind::Failure), 1);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(GateTest, PriceLabelShowsTheCostAndTurnsWithTheCount) {
    Approach(25.0f, 24);
    EXPECT_EQ(Price()->text(), "25");
    EXPECT_EQ(Price()->color(), GateRed);
    level()->SpawnCollectable(1);
    Step();
    EXPECT_EQ(Price()->color(), GateGreen) << "in the frame the count reaches the cost";
    stack()->TakeDamageEnemy(1, false);
    Step();
    EXPECT_EQ(Price()->color(), GateRed);

    TearDown();
    SetUp();
    Approach(2.5f, 0);
    EXPECT_EQ(Price()->text(), "2.5");
}

// A crash flashes the door and the money icon and shakes the gate; the runner, thrown back, comes again
// and is judged again.
TEST_F(GateTest, CrashFlashesAndIsJudgedAgain) {
    Approach(6.0f, 3);
    MeshRenderer* door = Gate()->GetComponent<MeshRenderer>();
    const Color frame = door->sharedMaterial()->color();
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return LevelStats::gates().crashed == 1; }, 2.0f));
    StepSeconds(0.5f);
    const Color flashed = door->sharedMaterial()->color();
    EXPECT_NEAR(flashed.r, 1.0f, 0.02f);
    EXPECT_LT(flashed.g, frame.g * 0.2f);
    EXPECT_GT(Gate()->transform()->localScale().x, 0.0f);
    StepSeconds(0.6f);
    EXPECT_NEAR(door->sharedMaterial()->color().g, frame.g, 0.02f) << "and back";
    EXPECT_NEAR(Gate()->transform()->localScale().x, 1.0f, 1e-4f);

    ASSERT_TRUE(RunUntil([&] { return LevelStats::gates().crashed == 2; }, 5.0f));
    EXPECT_EQ(count(), 3);
    // With enough pieces the same gate lets the runner through.
    level()->SpawnCollectable(3);
    ASSERT_TRUE(RunUntil([&] { return OnPath(); }, 5.0f));
    EXPECT_EQ(LevelStats::gates().passed, 1);
}

// A runner that gets onto the path while stopped or moving backwards still rides it to its end.
TEST_F(GateTest, StoppedOrBouncingRunnerStillRidesThePathToItsEnd) {
    for (float speed : {0.0f, -6.0f}) {
        Approach(1.0f, 2);
        StartRun();
        runner()->transform()->SetPosition(Vector3(0.0f, 0.0f, 4.9f));
        Movement()->_speed = speed;
        ASSERT_TRUE(RunUntil([&] { return OnPath(); }, 1.0f)) << speed;
        ASSERT_TRUE(RunUntil([&] { return !OnPath(); }, 5.0f)) << "stuck at speed " << speed;
        EXPECT_NEAR(RunnerPosition().z, 21.0f, 0.3f) << speed;
        TearDown();
        SetUp();
    }
}

// A gate beside the centre line: the runner in its lane rides its path there, one beside it runs past.
TEST_F(GateTest, SideGateTakesOnlyTheRunnerInItsLane) {
    for (float runnerX : {1.6f, -1.6f}) {
        BuildCourse([] { CourseElements::AddGate(5.0f, 0.0f, GateTypes::Money, 16.0f, 1.6f); },
                    Vector3(runnerX, 0.0f, 0.0f));
        StartRun();
        const bool rode = RunUntil([&] { return OnPath(); }, 1.5f);
        EXPECT_EQ(rode, runnerX > 0.0f) << runnerX;
        if (rode) {
            ASSERT_TRUE(RunUntil([&] { return !OnPath(); }, 4.0f));
            EXPECT_NEAR(RunnerPosition().x, 1.6f, 0.05f);
            EXPECT_NEAR(RunnerPosition().z, 21.0f, 0.3f);
        }
        TearDown();
        SetUp();
    }
}

// Any gate but a money gate lets the runner keep swerving on its path.
TEST_F(GateTest, OnlyMoneyGatesStopTheSwerve) {
    for (GateTypes type : {GateTypes::Money, GateTypes::Bonus, GateTypes::Challange, GateTypes::Booster}) {
        Approach(0.0f, 1, type);
        StartRun();
        ASSERT_TRUE(RunUntil([&] { return OnPath(); }, 2.0f));
        EXPECT_EQ(Movement()->IsOnSplineSwerve, type != GateTypes::Money) << static_cast<int>(type);
        TearDown();
        SetUp();
    }
}

} // namespace
