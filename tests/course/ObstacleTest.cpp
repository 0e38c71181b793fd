// Damaging obstacles: one hit each, the fade, the bumper obstacle's hop, who they ignore, and the timing
// of their movement patterns on scaled time.
#include "course/CourseWorld.h"
#include "course/ObstacleController.h"
#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"

#include <cmath>
#include <vector>

namespace {

using Type = ObstacleController::ObstacleType;

// Runs the runner into obstacles and checks the damage, fade and hop, then watches the movement
// patterns without starting a run. RunUntil carries the runner to the hit with a time limit, and
// the stack count, haptic record, level statistics and material alpha show what the hit did.
// Obstacle() looks the component up on each call and suits courses with one obstacle; the pattern
// test collects all four instead. The time scale is shared by the whole process, so TearDown has
// to put it back.
class ObstacleTest : public CourseWorld {
protected:
    void TearDown() override {
        // Without this the half speed set by UpAndDownFollowsScaledTime would carry over into the
        // tests that run after it.
        Time::SetTimeScale(1.0f);
        CourseWorld::TearDown();
    }
    ObstacleController* Obstacle() const { return Find<ObstacleController>(); }
    float Alpha() const { return Obstacle()->GetComponent<MeshRenderer>()->sharedMaterial()->color().a; }
    // The runner's body, which hops on bumpers.
    Transform* Body() const { return runner()->transform()->Find("Holder/Body"); }
};

TEST_F(ObstacleTest, StandingObstacleTakesOnePieceAndFadesOut) {
    BuildCourse([] { CourseElements::AddObstacle(Vector3(0.0f, 0.0f, 5.0f)); });
    FillStack(5);
    // Kept to show at the end that a standing obstacle fades in place and does not move.
    const Vector3 at = Obstacle()->transform()->position();
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return Obstacle()->isHit(); }, 3.0f));
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(ShellCount(), 4);
    EXPECT_EQ(Obstacle()->gameObject()->layer(), 0);
    EXPECT_EQ(Pulses(Haptics::Kind::HeavyImpact), 1);
    EXPECT_EQ(LevelStats::Get(LevelStats::Cause::ToHazards), 1);
    StepSeconds(0.5f);
    // An ease-out that is quadratic has covered 1 - 0.5 * 0.5 = 0.75 of the fade at half time,
    // leaving alpha 0.25; a linear fade would leave 0.5.
    EXPECT_NEAR(Alpha(), 0.25f, 0.05f) << "halfway on the default ease";
    // Brings the total to 1.1 s, past the end of the fade, so the alpha can be compared with
    // exactly 0.
    StepSeconds(0.6f);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(Obstacle()->transform()->position(), at);
    // The spikes fade with it.
    for (MeshRenderer* r : Obstacle()->GetComponentsInChildren<MeshRenderer>())
        EXPECT_EQ(r->sharedMaterial()->color().a, 0.0f);
}

TEST_F(ObstacleTest, BumperObstacleHopsAndHurtsButStays) {
    // The values after the position are the movement type, the delay in seconds, the bumper flag
    // and the pieces taken: 5 - 2 leaves 3.
    BuildCourse([] { CourseElements::AddObstacle(Vector3(0.0f, 0.0f, 5.0f), {Type::Stay, 0.0f, true, 2}); });
    FillStack(5);
    // Read before the run starts, so it is the height without any hop and serves for both the rise
    // and the return.
    const float rest = Body()->localPosition().y;
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return Obstacle()->isHit(); }, 3.0f));
    EXPECT_EQ(count(), 3);
    Step(4);
    EXPECT_GT(Body()->localPosition().y, rest + 0.05f) << "the body hops";
    StepSeconds(1.2f);
    EXPECT_NEAR(Body()->localPosition().y, rest, 1e-4f);
    EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(ObstacleTest, ActsOnceAndOnlyForTheRunner) {
    BuildCourse([] {
        CourseElements::AddObstacle(Vector3(0.0f, 0.0f, 5.0f));
        // An enemy runner and a loose piece pass through it first.
        Mover(12, Vector3(0.0f, 0.8f, 5.0f));
        Mover(0, Vector3(0.0f, 0.5f, 5.0f));
    });
    FillStack(5);
    // The run has not started, so only the two movers can touch the obstacle in these frames.
    Step(3);
    EXPECT_FALSE(Obstacle()->isHit());
    EXPECT_EQ(Obstacle()->gameObject()->layer(), 0) << "the scene's default layer";
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return Obstacle()->isHit(); }, 3.0f));
    EXPECT_EQ(count(), 4);
    // Back through it again: nothing.
    runner()->transform()->SetPosition(Vector3(0.0f, 0.0f, 1.0f));
    StepSeconds(1.5f);
    // Shows that the runner really passed the obstacle at z = 5 again; without it an unchanged
    // count would prove nothing.
    EXPECT_GT(RunnerPosition().z, 8.0f);
    EXPECT_EQ(count(), 4);
}

// Delay 1 s: the first move comes two delays after the obstacle first runs, then every 8 s; each goes to
// local height 0.752 and back at 2 units per second — all on scaled time.
TEST_F(ObstacleTest, UpAndDownFollowsScaledTime) {
    BuildCourse([] {
        CourseElements::AddObstacle(Vector3(2.3f, 0.0f, 30.0f), {Type::Vertical, 1.0f, false, 1});
    });
    Time::SetTimeScale(0.5f);
    Transform* block = Obstacle()->transform();
    const float rest = block->localPosition().y;
    // Times are measured as differences of game time, so the expected seconds stay the same
    // although the scale is 0.5.
    const float start = Time::GameTime();
    std::vector<float> starts;
    float lowest = rest;
    bool moving = false;
    float back = 0.0f;
    // Moves start at 2, 10 and 18 s and the next would come at 26 s, so a 19 s window holds
    // exactly three.
    while (Time::GameTime() - start < 19.0f) {
        Step();
        const float y = block->localPosition().y;
        lowest = std::min(lowest, y);
        // The small threshold keeps rounding errors at rest from counting as movement.
        const bool now = std::fabs(y - rest) > 1e-4f;
        // Records only the change from rest to moving, so one trip gives one entry however many
        // frames it lasts.
        if (now && !moving) starts.push_back(Time::GameTime() - start);
        // Zero means that no return has been recorded yet, so only the end of the first trip is
        // kept.
        if (!now && moving && back == 0.0f) back = Time::GameTime() - start;
        moving = now;
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0], 2.0f, 0.05f);
    EXPECT_NEAR(starts[1], 10.0f, 0.05f);
    EXPECT_NEAR(starts[2], 18.0f, 0.05f);
    EXPECT_NEAR(lowest, 0.752f, 5e-3f);
    // The trip starts at 2 s and covers the distance to 0.752 twice at 2 units per second. From a
    // rest height of 1.752, for example, it would end at 2 + 2 * 1 / 2 = 3 s.
    EXPECT_NEAR(back, 2.0f + 2.0f * (rest - 0.752f) / 2.0f, 0.05f);
    EXPECT_NEAR(Obstacle()->startYPos(), 0.752f, 1e-6f);
}

// The other patterns, each checked at a moment that tells it apart.
TEST_F(ObstacleTest, MovementPatterns) {
    BuildCourse([] {
        CourseElements::AddObstacle(Vector3(2.0f, 0.0f, 30.0f), {Type::MoveHorizontal, 0.0f, false, 1});
        CourseElements::AddObstacle(Vector3(-2.4f, 0.0f, 40.0f), {Type::AxObstacle, 0.0f, false, 1});
        CourseElements::AddObstacle(Vector3(2.4f, 0.0f, 50.0f), {Type::RotateLab, 0.0f, false, 1});
        CourseElements::AddObstacle(Vector3(-2.3f, 0.0f, 60.0f), {Type::GroundToUp, 0.0f, false, 1});
    });
    // The indices below rely on the obstacles being returned in the order they were added.
    auto obstacles = FindObjectsOfType<ObstacleController>();
    ASSERT_EQ(obstacles.size(), 4u);
    Transform* slider = obstacles[0]->transform();
    Transform* axe = obstacles[1]->transform();
    Transform* bar = obstacles[2]->transform();
    Transform* popper = obstacles[3]->transform();
    const float popperRest = popper->localPosition().y;

    // At 0.9 s the axe has turned 0.9 * 50 = 45 degrees and the bar 0.9 * 20 = 18, while the
    // popper could have risen up to 0.9 * 1.65 = 1.485. The axe's angle is read from its parent,
    // the pivot it swings on.
    StepSeconds(0.9f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, axe->parent()->localEulerAngles().z), 45.0f, 1.0f) << "50 degrees/s";
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, bar->eulerAngles().y), 18.0f, 0.5f) << "60 degrees every 3 s";
    EXPECT_GT(popper->localPosition().y, popperRest + 1.0f) << "springs up at 1.65 units/s";
    StepSeconds(0.9f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, axe->parent()->localEulerAngles().z), 0.0f, 1.0f) << "and back";
    StepSeconds(0.2f);
    EXPECT_NEAR(slider->position().x, -2.0f, 0.05f) << "mirrored across the centre in 2 s";
    // Four seconds in total: the slider has finished its second 2 s crossing and the bar has
    // turned 4 * 20 = 80 degrees.
    StepSeconds(2.0f);
    EXPECT_NEAR(slider->position().x, 2.0f, 0.05f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, bar->eulerAngles().y), 80.0f, 0.5f);
    EXPECT_NEAR(obstacles[3]->startYPos(), 0.8f, 1e-6f);
    EXPECT_NEAR(obstacles[1]->startYPos(), 0.8f, 1e-6f);
}

} // namespace
