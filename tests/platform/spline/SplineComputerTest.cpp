/*
 * Checks the geometry of a spline path that is addressed by percent, where 0 is the start, 1 the
 * end, and equal percent steps cover equal distances. Tests set control points and then query
 * positions, frames, lengths and projections, often feeding one query's answer into another to
 * check them against each other. Later tests cover points that change after a query, degenerate
 * paths and indexes out of range. The engine is reset and a new scene created before each test,
 * since the paths are components on game objects.
 */
#include "platform/spline/SplineComputer.h"

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "support/VectorNear.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {
// An S-bend with very uneven point spacing and a climb: the kind of path where parameter-based
// sampling would bunch up.
const std::vector<Vector3> Bend{{0, 0, 0}, {0, 0, 1}, {5, 0, 8}, {5, 1, 30}, {-3, 2, 35}};

class SplineComputerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
    }
    void TearDown() override { Engine::Reset(); }

    // Each call adds another game object with its own path, so a loop over cases never reuses
    // earlier points. The caller does not own or delete the returned pointer.
    SplineComputer* MakePath(const std::vector<Vector3>& points) {
        auto* path = GameObject::New("Path")->AddComponent<SplineComputer>();
        path->SetPoints(points);
        return path;
    }
};

} // namespace

TEST_F(SplineComputerTest, CurvePassesThroughEveryControlPointFromStartToEnd) {
    SplineComputer* path = MakePath(Bend);
    ExpectNear(path->EvaluatePosition(0.0), Bend.front(), 1e-5f);
    ExpectNear(path->EvaluatePosition(1.0), Bend.back(), 1e-5f);
    // Starting below 0 lets the first control point, at percent 0, pass the strict comparison.
    double last = -1.0;
    for (const Vector3& p : Bend) {
        // The percent of an inner control point is not known in advance, so Project supplies it,
        // and evaluating there must lead back to the point. This tests the two functions as
        // inverses of each other.
        double at = path->Project(p);
        ExpectNear(path->EvaluatePosition(at), p, 2e-3f);
        EXPECT_GT(at, last) << "control points come in order along the curve";
        last = at;
    }
}

TEST_F(SplineComputerTest, EqualPercentStepsCoverEqualDistances) {
    SplineComputer* path = MakePath(Bend);
    // With 400 steps each chord is nearly as long as its arc, so chord lengths can stand in for
    // distance along the curve. Bunched sampling would break the 1% tolerance even if the total
    // still came out right.
    const int steps = 400;
    float expected = path->length() / steps;
    float sum = 0.0f;
    Vector3 previous = path->EvaluatePosition(0.0);
    for (int i = 1; i <= steps; ++i) {
        Vector3 p = path->EvaluatePosition(static_cast<double>(i) / steps);
        float step = glm::length(p - previous);
        EXPECT_NEAR(step, expected, expected * 0.01f) << "step " << i;
        sum += step;
        previous = p;
    }
    // The chords of a fine sampling add up to the curve's length.
    EXPECT_NEAR(sum, path->length(), path->length() * 1e-3f);
    // A curve must be longer than the straight line between its ends, which is about 35.2 here.
    EXPECT_GT(path->length(), glm::length(Bend.back() - Bend.front()));
}

TEST_F(SplineComputerTest, TwoPointsMakeAStraightLineWithALevelFrame) {
    struct Case {
        Vector3 from, to;
        Vector3 right, up;
    };
    // Right is the world's up crossed with forward, and up is forward crossed with right. For
    // forward +x this gives right (0,1,0) × (1,0,0) = (0,0,-1). On a vertical path the first
    // product is zero, so a fixed right of +x is used, and up becomes (0,1,0) × (1,0,0) =
    // (0,0,-1).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 10}, {1, 0, 0}, {0, 1, 0}},  // along +z: right is +x
        {{2, 1, 0}, {12, 1, 0}, {0, 0, -1}, {0, 1, 0}}, // turned to +x: right is −z
        {{0, 0, 0}, {0, 0, -4}, {-1, 0, 0}, {0, 1, 0}}, // running back: right is −x
        {{0, 0, 0}, {0, 10, 0}, {1, 0, 0}, {0, 0, -1}}, // straight up: right falls back to +x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to.x << "," << c.to.y << "," << c.to.z);
        SplineComputer* path = MakePath({c.from, c.to});
        EXPECT_NEAR(path->length(), glm::length(c.to - c.from), 1e-4f);
        SplineComputer::Sample s = path->Evaluate(0.3);
        ExpectNear(s.position, c.from + (c.to - c.from) * 0.3f, 1e-4f);
        ExpectNear(s.forward, glm::normalize(c.to - c.from), 1e-5f);
        ExpectNear(s.right, c.right, 1e-5f);
        ExpectNear(s.up, c.up, 1e-5f);
        // The rotation has to describe the same frame as the vectors: turning the local forward
        // and up axes must give the sample's own.
        ExpectNear(s.rotation() * Vec3::forward, s.forward, 1e-5f);
        ExpectNear(s.rotation() * Vec3::up, s.up, 1e-5f);
    }
}

TEST_F(SplineComputerTest, FrameAlongACurveIsOrthonormalLevelAndFollowsTheTangent) {
    SplineComputer* path = MakePath(Bend);
    for (int i = 0; i <= 50; ++i) {
        double at = i / 50.0;
        SplineComputer::Sample s = path->Evaluate(at);
        EXPECT_NEAR(glm::length(s.forward), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(s.right), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(s.forward, s.right), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(s.forward, s.up), 0.0f, 1e-5f);
        EXPECT_NEAR(s.right.y, 0.0f, 1e-5f) << "the road never banks";
        // A level right vector would also fit a frame that is upside down, so the sign of up is
        // checked as well.
        EXPECT_GT(s.up.y, 0.0f);
        // The tangent points where the curve goes next.
        Vector3 ahead = path->EvaluatePosition(std::min(1.0, at + 1e-3)) -
                        path->EvaluatePosition(std::max(0.0, at - 1e-3));
        // The direction is measured from two nearby positions, clamped so that at the ends it
        // becomes one-sided. A dot product above 0.999 allows roughly 2.6 degrees between that
        // direction and the tangent.
        EXPECT_GT(glm::dot(glm::normalize(ahead), s.forward), 0.999f) << "at " << at;
    }
}

TEST_F(SplineComputerTest, ProjectFindsThePercentOfTheNearestPoint) {
    SplineComputer* path = MakePath(Bend);
    struct Case {
        double percent;
        float sideways, lift;
    };
    const Case cases[] = {
        {0.1, 0.0f, 0.0f}, {0.25, 1.5f, 0.0f}, {0.5, -2.0f, 0.3f}, {0.8, 0.7f, -0.4f}, {0.97, 0.0f, 0.2f}};
    for (const Case& c : cases) {
        SplineComputer::Sample s = path->Evaluate(c.percent);
        // The query is moved only along right and up, both perpendicular to the curve, so the
        // sampled point stays the nearest one as long as the offset is small against the bend.
        // Project must therefore return the percent it started from.
        Vector3 query = s.position + s.right * c.sideways + s.up * c.lift;
        EXPECT_NEAR(path->Project(query), c.percent, 1e-3) << "percent " << c.percent;
    }
    // Beyond either end the answer is exactly 0 or 1, not an extrapolated percent.
    EXPECT_DOUBLE_EQ(path->Project({0, 0, -20}), 0.0) << "behind the start";
    EXPECT_DOUBLE_EQ(path->Project({-3, 2, 80}), 1.0) << "past the end";
}

TEST_F(SplineComputerTest, TravelMovesByArcLengthAndStopsAtTheEnds) {
    SplineComputer* path = MakePath(Bend);
    double from = 0.2;
    // Travel takes a percent and a signed distance in world units and returns a percent.
    // DistanceAt converts back to units for the check, and the negative distance must undo the
    // positive one.
    double to = path->Travel(from, 7.5f);
    EXPECT_NEAR(path->DistanceAt(to) - path->DistanceAt(from), 7.5f, 1e-4f);
    EXPECT_NEAR(path->DistanceAt(path->Travel(to, -7.5f)), path->DistanceAt(from), 1e-4f);
    // A distance longer than what is left stops at the end of the path and does not wrap round.
    EXPECT_DOUBLE_EQ(path->Travel(0.9, 1000.0f), 1.0);
    EXPECT_DOUBLE_EQ(path->Travel(0.1, -1000.0f), 0.0);
}

TEST_F(SplineComputerTest, ChangedPointsAreSeenByTheNextQuery) {
    SplineComputer* path = MakePath({{0, 0, 0}, {0, 0, 10}});
    EXPECT_NEAR(path->length(), 10.0f, 1e-4f);
    uint64_t version = path->version();
    // The length was already queried, so anything computed from the old points must be discarded
    // here: the length goes from 10 to 30 and the midpoint to z = 15. The version rises too, which
    // lets a user of the path notice the change.
    path->SetPoint(1, {0, 0, 30});
    EXPECT_GT(path->version(), version);
    EXPECT_NEAR(path->length(), 30.0f, 1e-4f);
    ExpectNear(path->EvaluatePosition(0.5), {0, 0, 15}, 1e-4f);
    path->SetPoints({{1, 0, 0}, {1, 0, 4}, {1, 0, 8}});
    EXPECT_NEAR(path->length(), 8.0f, 1e-4f);
}

TEST_F(SplineComputerTest, DegeneratePathsAnswerFiniteValues) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        float length;
        Vector3 start, end;
    };
    // Paths without any length, or with a piece of zero length, invite a division by zero in
    // normalising and in converting distance to percent.
    const Case cases[] = {
        {"one point", {{1, 2, 3}}, 0.0f, {1, 2, 3}, {1, 2, 3}},
        {"a point repeated", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, 0.0f, {1, 2, 3}, {1, 2, 3}},
        {"a repeated point mid-way",
         {{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 9}},
         9.0f,
         {0, 0, 0},
         {0, 0, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SplineComputer* path = MakePath(c.points);
        EXPECT_NEAR(path->length(), c.length, 1e-4f);
        ExpectNear(path->Evaluate(0.0).position, c.start, 1e-5f);
        ExpectNear(path->Evaluate(1.0).position, c.end, 1e-5f);
        for (double at : {0.0, 0.37, 1.0}) {
            SplineComputer::Sample s = path->Evaluate(at);
            // One test of the sum is enough, because a NaN or an infinity in any coordinate makes
            // the sum non-finite.
            EXPECT_TRUE(std::isfinite(s.position.x + s.position.y + s.position.z));
            // The direction must have unit length even where the path has no extent and so no
            // direction of its own.
            EXPECT_NEAR(glm::length(s.forward), 1.0f, 1e-5f);
            EXPECT_TRUE(std::isfinite(path->Project({4, 4, 4})));
        }
    }
}

TEST_F(SplineComputerTest, PointIndexOutOfRangeIsReportedAndClamped) {
    SplineComputer* path = MakePath({{0, 0, 0}, {0, 0, 10}});
    Debug::Capture log;
    // Reading clamps, so index 5 gives the last point. Writing does not: SetPoint(-1) is reported
    // and point 0 keeps its value, as the check below the count shows.
    ExpectNear(path->GetPoint(5), {0, 0, 10}, 0.0f);
    path->SetPoint(-1, {9, 9, 9});
    EXPECT_EQ(log.Count(Debug::Level::Error), 2u);
    ExpectNear(path->GetPoint(0), {0, 0, 0}, 0.0f);

    // A path without points answers with the position of its own transform. The two queries
    // together add one error to the earlier two.
    SplineComputer* empty = MakePath({});
    empty->transform()->SetPosition({3, 0, 1});
    ExpectNear(empty->GetPoint(0), {3, 0, 1}, 0.0f);
    ExpectNear(empty->EvaluatePosition(0.5), {3, 0, 1}, 0.0f);
    EXPECT_EQ(log.Count(Debug::Level::Error), 3u);
}
