/*
 * Drives a follower along a spline path by stepping the engine in fixed frames, then compares its
 * transform and percent with what the path itself reports. SetSpline starts a run at a given
 * percent, each engine step advances it by speed times frame time, and arriving at the far end
 * calls the end callback. The fixture's callback records the game time and percent of each
 * arrival, so tests can check both when and how often it fired.
 */
#include "platform/spline/SplineFollower.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/spline/SplineComputer.h"
#include "support/VectorNear.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
constexpr float Dt = 1.0f / 60;

class SplineFollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
        path = GameObject::New("Path")->AddComponent<SplineComputer>();
        path->SetPoints({{0, 0, 0}, {0, 0.5f, 6}, {4, 1, 14}, {4, 1, 24}});
        follower = GameObject::New("Runner")->AddComponent<SplineFollower>();
        follower->SetFollowSpeed(8.2f);
        // The lambda captures the fixture. A test that installs its own callback replaces this
        // one, so it has to record the arrivals itself.
        follower->SetOnEndReached([this](double at) {
            ends.push_back(Time::GameTimeAsDouble());
            endPercents.push_back(at);
        });
    }
    void TearDown() override { Engine::Reset(); }

    // Runs whole frames only, so 0.5 seconds is 30 steps. Rounding matters because the float
    // division can land just below a whole number, and truncation would then lose a frame.
    void StepFor(float seconds) {
        int frames = static_cast<int>(std::lround(seconds / Dt));
        for (int i = 0; i < frames; ++i)
            Engine::Step(Dt);
    }

    SplineComputer* path = nullptr;
    SplineFollower* follower = nullptr;
    std::vector<double> ends;
    std::vector<double> endPercents;
};

} // namespace

TEST_F(SplineFollowerTest, ReachesTheEndAfterLengthOverSpeedAndReportsItOnce) {
    follower->SetSpline(path);
    double expected = path->length() / 8.2;
    StepFor(static_cast<float>(expected) + 1.0f);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_GE(ends[0], expected - 1e-6);
    // Arrival is noticed on a frame, so the report may come up to one frame after the exact time
    // but not before it.
    EXPECT_LT(ends[0], expected + Dt);
    EXPECT_DOUBLE_EQ(endPercents[0], 1.0);
    EXPECT_DOUBLE_EQ(follower->percent(), 1.0);
    ExpectNear(follower->transform()->position(), path->GetPoint(3), 1e-4f);

    // Stopping and restarting at the end is the same run: no second report.
    follower->SetFollow(false);
    Engine::Step(Dt);
    // Percent is still 1 when following resumes, so this checks that the report depends on the run
    // and not merely on standing at the end.
    follower->SetFollow(true);
    StepFor(0.5f);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(SplineFollowerTest, TravelsAtItsSpeedAlongTheCurveAndFacesAlongIt) {
    follower->SetSpline(path);
    StepFor(1.5f);
    // At 8.2 units per second, 1.5 seconds must cover 12.3 units along the curve, whatever the
    // spacing of the control points.
    EXPECT_NEAR(path->DistanceAt(follower->percent()), 8.2f * 1.5f, 1e-3f);
    SplineComputer::Sample s = path->Evaluate(follower->percent());
    ExpectNear(follower->transform()->position(), s.position, 1e-4f);
    ExpectNear(follower->transform()->forward(), s.forward, 1e-4f);
    ExpectNear(follower->transform()->up(), s.up, 1e-4f);
    EXPECT_TRUE(ends.empty());
}

TEST_F(SplineFollowerTest, MotionOffsetIsAppliedInThePathsFrame) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        Vector2 offset;
        Vector3 expected; // at percent 0.5
    };
    // The offset's x runs along the path's right and its y along the path's up. On the path
    // towards +x, right is -z, so an offset of 2 moves the follower from (5,0,0) to (5,0,-2).
    const Case cases[] = {
        {"along +z", {{0, 0, 0}, {0, 0, 10}}, {2.75f, 0.0f}, {2.75f, 0, 5}},
        {"along +z, up", {{0, 0, 0}, {0, 0, 10}}, {-2.75f, 0.5f}, {-2.75f, 0.5f, 5}},
        {"turned to +x", {{0, 0, 0}, {10, 0, 0}}, {2.0f, 0.0f}, {5, 0, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        path->SetPoints(c.points);
        follower->SetSpline(path, 0.5);
        // Zero speed holds the follower at percent 0.5 while the step still writes its transform.
        follower->SetFollowSpeed(0.0f);
        follower->SetMotionOffset(c.offset);
        Engine::Step(Dt);
        ExpectNear(follower->transform()->position(), c.expected, 1e-4f);
        // The result stays on the path itself; only the transform carries the offset.
        ExpectNear(follower->result().position, path->EvaluatePosition(0.5), 1e-4f);
    }
}

TEST_F(SplineFollowerTest, WithoutRotationOnlyThePositionIsWritten) {
    Quaternion turned = Mathf::Euler(0, 33, 0);
    follower->transform()->SetRotation(turned);
    follower->SetApplyRotation(false);
    follower->SetSpline(path);
    StepFor(0.5f);
    // First makes sure that the path's rotation really differs from the preset one. Otherwise the
    // next check would pass even if the rotation had been applied.
    EXPECT_GT(Mathf::Angle(follower->transform()->rotation(), path->Evaluate(follower->percent()).rotation()),
              1.0f);
    EXPECT_LT(Mathf::Angle(follower->transform()->rotation(), turned), 1e-3f);
    ExpectNear(follower->transform()->position(), path->EvaluatePosition(follower->percent()), 1e-4f);
}

TEST_F(SplineFollowerTest, FollowOffLeavesTheTransformAlone) {
    follower->SetSpline(path);
    follower->SetFollow(false);
    follower->transform()->SetPosition({50, 0, 0});
    StepFor(0.5f);
    ExpectNear(follower->transform()->position(), {50, 0, 0}, 0.0f);
    EXPECT_DOUBLE_EQ(follower->percent(), 0.0);
    follower->SetFollow(true);
    Engine::Step(Dt);
    // Only the one frame after resuming counts, about 0.137 units. The half second spent switched
    // off is not made up.
    EXPECT_NEAR(path->DistanceAt(follower->percent()), 8.2f * Dt, 1e-4f);
}

TEST_F(SplineFollowerTest, RebuildImmediatePlacesTheFollowerAtOnce) {
    follower->SetSpline(path, 0.0);
    // No engine step runs in this test, so the position can only come from this call.
    follower->RebuildImmediate();
    ExpectNear(follower->transform()->position(), path->GetPoint(0), 1e-5f);

    path->SetPoints({{10, 0, 0}, {10, 0, 20}});
    // The path was replaced under the follower, so the rebuild must use the new points: a quarter
    // of 20 units gives z = 5.
    follower->SetPercent(0.25);
    follower->RebuildImmediate();
    ExpectNear(follower->transform()->position(), {10, 0, 5}, 1e-4f);
}

TEST_F(SplineFollowerTest, ANewPathIsANewRunFromItsStart) {
    follower->SetSpline(path);
    StepFor(4.0f);
    ASSERT_EQ(ends.size(), 1u);

    auto* second = GameObject::New("Second")->AddComponent<SplineComputer>();
    // This path is 8.2 units long and so takes one second. After 0.5 seconds there must be no
    // second report, and after 1.1 seconds there must be one.
    second->SetPoints({{0, 0, 40}, {0, 0, 48.2f}});
    follower->SetSpline(second);
    EXPECT_DOUBLE_EQ(follower->percent(), 0.0);
    StepFor(0.5f);
    EXPECT_EQ(ends.size(), 1u);
    StepFor(0.6f);
    ASSERT_EQ(ends.size(), 2u);
    // The second run starts at game time 4.0, when the path was changed, and not when the first
    // run ended.
    double expected = 4.0 + second->length() / 8.2;
    EXPECT_GE(ends[1], expected - 1e-6);
    EXPECT_LT(ends[1], expected + Dt);
}

TEST_F(SplineFollowerTest, CallbackCanStopTheFollowerLikeAHandBack) {
    follower->SetSpline(path);
    follower->SetOnEndReached([this](double) {
        ends.push_back(Time::GameTimeAsDouble());
        // The callback changes the follower in the middle of its own update, so the follower must
        // respect the new state afterwards and not write the transform again in later frames.
        follower->SetFollow(false);
    });
    StepFor(4.0f);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(follower->follow());
    follower->transform()->SetPosition({0, 0, 100}); // normal running takes over
    StepFor(0.5f);
    ExpectNear(follower->transform()->position(), {0, 0, 100}, 0.0f);
}

TEST_F(SplineFollowerTest, RunningBackStopsAtTheStartWithoutAnEndReport) {
    follower->SetSpline(path, 0.5);
    follower->SetFollowSpeed(-8.2f);
    // Three seconds at this speed is 24.6 units, more than the half path behind the follower, so
    // it reaches the start and must stay there. Only the far end triggers the callback.
    StepFor(3.0f);
    EXPECT_DOUBLE_EQ(follower->percent(), 0.0);
    EXPECT_TRUE(ends.empty());
    ExpectNear(follower->transform()->position(), path->GetPoint(0), 1e-4f);
}

TEST_F(SplineFollowerTest, ADestroyedPathStopsTheFollowerWhereItIs) {
    follower->SetSpline(path);
    StepFor(0.5f);
    Destroy(path->gameObject());
    Engine::Step(Dt); // the path goes at the end of this frame
    // Taken after the path is gone, so the comparison shows that the follower does not move from
    // then on.
    Vector3 where = follower->transform()->position();
    StepFor(0.5f);
    // The follower must answer null here and not keep a pointer to the destroyed component.
    EXPECT_EQ(follower->spline(), nullptr);
    ExpectNear(follower->transform()->position(), where, 0.0f);
    EXPECT_TRUE(ends.empty());
}
