/*
 * Pins down the conventions of the Mathf functions with worked values: Euler turns in degrees,
 * rotations between directions, and scalar helpers. Tests with many inputs walk a table of cases,
 * and the two helpers compare vectors by distance and rotations by the angle between them, so
 * rounding is tolerated. Axes read as x right, y up and z forward, and a rotation acts on the
 * vector to its right. The tests share no state and can run in any order.
 */
#include "platform/Mathf.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
// The tolerance bounds the length of the whole difference, not each component. The unit is that of
// the input: a fraction of a unit vector for directions, degrees when Euler angles are passed.
void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what,
                float tolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x
        << ", " << expected.y << ", " << expected.z << ")";
}

// Measures the angle between the two in degrees instead of comparing components, because q and -q
// have opposite components and are the same rotation.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, const std::string& what) {
    EXPECT_NEAR(Mathf::Angle(a, b), 0.0f, 0.05f) << what;
}
} // namespace

// ---- Euler angles ----

TEST(MathfEuler, SingleAxisTurnsFollowTheRightHandRule) {
    struct Case {
        Vector3 euler, input, output;
    };
    const std::vector<Case> cases = {
        {{0, 90, 0}, Vec3::forward, Vec3::right}, // yaw: forward towards right
        {{90, 0, 0}, Vec3::forward, Vec3::down},  // pitch: forward tips down
        {{0, 0, 90}, Vec3::right, Vec3::up},      // roll: right rises
        {{0, 180, 0}, Vec3::right, Vec3::left},   {{-90, 0, 0}, Vec3::up, Vec3::back},
    };
    for (const Case& c : cases)
        ExpectNear(Mathf::Euler(c.euler) * c.input, c.output,
                   "Euler(" + std::to_string(c.euler.x) + ", " + std::to_string(c.euler.y) + ", " +
                       std::to_string(c.euler.z) + ")");
}

// Each check zeroes one axis, so only the order of the other two can decide where the vector
// lands.
TEST(MathfEuler, TurnsApplyZThenXThenY) {
    // up: z 90 takes it to -x; y 90 then takes -x to +z. (y first would leave it at -x.)
    ExpectNear(Mathf::Euler(0, 90, 90) * Vec3::up, Vec3::forward, "z then y");
    // right: z 90 takes it to +y; x 90 then takes +y to +z. (x first would leave it at +y.)
    ExpectNear(Mathf::Euler(90, 0, 90) * Vec3::right, Vec3::forward, "z then x");
    // right: x 90 leaves it; y 90 then takes it to -z. (y first would end at +y.)
    ExpectNear(Mathf::Euler(90, 90, 0) * Vec3::right, Vec3::back, "x then y");
    // A product of quaternions acts from right to left, so Rz comes first. Three different
    // non-zero angles tie down the whole rotation, not just the image of one vector.
    ExpectSameRotation(Mathf::Euler(10, 20, 30),
                       Mathf::AngleAxis(20, Vec3::up) * Mathf::AngleAxis(10, Vec3::right) *
                           Mathf::AngleAxis(30, Vec3::forward),
                       "q = Ry * Rx * Rz");
}

TEST(MathfEuler, ReadBackAnglesLieInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Away from x 90 each angle comes back as itself modulo 360: 720.5 - 2 * 360 = 0.5, and -80 +
    // 360 = 280. In the last row y 30 less z 40 is -10, which reads back as 350.
    const std::vector<Case> cases = {
        {{10, 20, 30}, {10, 20, 30}},     {{-10, -20, -30}, {350, 340, 330}},
        {{0, 360, 0}, {0, 0, 0}},         {{0, 720.5f, 0}, {0, 0.5f, 0}},
        {{45, 190, 275}, {45, 190, 275}}, {{0, -90, 0}, {0, 270, 0}},
        {{80, 10, 5}, {80, 10, 5}},       {{-80, 0, 0}, {280, 0, 0}},
        {{90, 30, 40}, {90, 350, 0}}, // gimbal lock: z folds into y (z 40 at x 90 is a turn of -40 about y)
    };
    for (const Case& c : cases) {
        Vector3 back = Mathf::EulerAngles(Mathf::Euler(c.in));
        std::string what = "(" + std::to_string(c.in.x) + ", " + std::to_string(c.in.y) + ", " +
                           std::to_string(c.in.z) + ")";
        // The range is half open, so a full turn must read as 0. A tiny negative angle plus 360
        // rounds to exactly 360.0f in a float, which the strict upper bound catches.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f) << what;
            EXPECT_LT(back[axis], 360.0f) << what;
        }
        // Plain distance between angles knows no wrap: 359.99 would pass the range check and still
        // fail here against an expected 0.
        ExpectNear(back, c.out, what, 0.05f);
        // Under gimbal lock the angles differ from the input, yet they must still build the same
        // rotation.
        ExpectSameRotation(Mathf::Euler(back), Mathf::Euler(c.in), what + " round trip");
    }
}

// ---- rotations between directions ----

TEST(MathfRotation, LookRotationPointsForwardAndKeepsUpUp) {
    ExpectSameRotation(Mathf::LookRotation(Vec3::right), Mathf::Euler(0, 90, 0), "look right");
    ExpectSameRotation(Mathf::LookRotation(Vec3::back), Mathf::Euler(0, 180, 0), "look back");
    // Positive pitch tips forward down, so 45 degrees up is -45, read as 315. Yaw 90 then swings
    // the raised direction to the right.
    ExpectSameRotation(Mathf::LookRotation({1, 1, 0}), Mathf::Euler(315, 90, 0), "right and 45 up");
    ExpectSameRotation(Mathf::LookRotation({0, 0, 5}), QuaternionIdentity(), "length does not matter");
    // A zero vector has no direction to look along; the result is the identity rather than NaN
    // from normalizing it.
    ExpectSameRotation(Mathf::LookRotation(Vec3::zero), QuaternionIdentity(), "zero forward");
    // This is a roll of -90 about z: forward stays put while up goes to right.
    Quaternion rolled = Mathf::LookRotation(Vec3::forward, Vec3::right);
    ExpectNear(rolled * Vec3::up, Vec3::right, "custom up");
    ExpectNear(rolled * Vec3::forward, Vec3::forward, "custom up keeps forward");
    // With up along forward, no roll is preferred over another, so only the forward direction is
    // checked.
    Quaternion straightUp = Mathf::LookRotation(Vec3::up); // up parallel to forward
    ExpectNear(straightUp * Vec3::forward, Vec3::up, "forward along up");
}

TEST(MathfRotation, FromToRotationTakesOneDirectionOntoTheOther) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite directions have no unique turning axis; any perpendicular one will do, so the loop
    // checks the result and the angle but no axis. The last row differs in length alone and must
    // give no turn.
    const std::vector<Case> cases = {{Vec3::right, Vec3::up},
                                     {{1, 2, 3}, {-2, 0.5f, 1}},
                                     {Vec3::forward, Vec3::back}, // opposite
                                     {Vec3::up, Vec3::down},
                                     {{0, 0, 2}, {0, 0, 7}}};
    for (const Case& c : cases) {
        Quaternion q = Mathf::FromToRotation(c.from, c.to);
        // A rotation keeps length, so both sides are normalized before they are compared.
        ExpectNear(q * glm::normalize(c.from), glm::normalize(c.to), "from-to");
        // An extra twist about the target direction would still pass the check above, but it would
        // make the turn larger than the angle between the two directions.
        EXPECT_NEAR(Mathf::Angle(QuaternionIdentity(), q), Mathf::Angle(c.from, c.to), 0.05f)
            << "shortest turn";
    }
    ExpectSameRotation(Mathf::FromToRotation(Vec3::right, Vec3::up), Mathf::AngleAxis(90, Vec3::forward),
                       "about z");
}

TEST(MathfRotation, RotateTowardsStepsWithoutOvershooting) {
    Quaternion target = Mathf::Euler(0, 90, 0);
    ExpectSameRotation(Mathf::RotateTowards(QuaternionIdentity(), target, 30), Mathf::Euler(0, 30, 0),
                       "30 of 90");
    ExpectSameRotation(Mathf::RotateTowards(QuaternionIdentity(), target, 200), target, "no overshoot");
    ExpectSameRotation(Mathf::RotateTowards(target, target, 5), target, "already there");
    // From 350 to 20 is 30 degrees through 0, so a step of 10 lands on 360, the identity. The long
    // way would land on 340.
    ExpectSameRotation(Mathf::RotateTowards(Mathf::Euler(0, 350, 0), Mathf::Euler(0, 20, 0), 10),
                       QuaternionIdentity(), "the short way round");
}

TEST(MathfRotation, SlerpAndLerpFollowTheShortestArc) {
    Quaternion target = Mathf::Euler(0, 90, 0);
    ExpectSameRotation(Mathf::Slerp(QuaternionIdentity(), target, 0.5f), Mathf::Euler(0, 45, 0), "halfway");
    ExpectSameRotation(Mathf::Slerp(QuaternionIdentity(), target, 0.25f), Mathf::Euler(0, 22.5f, 0),
                       "a quarter");
    ExpectSameRotation(Mathf::Slerp(QuaternionIdentity(), target, 2.0f), target, "t clamped above");
    ExpectSameRotation(Mathf::Slerp(QuaternionIdentity(), target, -1.0f), QuaternionIdentity(),
                       "t clamped below");
    // The two are 20 degrees apart through 0, so the midpoint is 0; the long arc of 340 has its
    // midpoint at 180.
    ExpectSameRotation(Mathf::Slerp(Mathf::Euler(0, 10, 0), Mathf::Euler(0, 350, 0), 0.5f),
                       QuaternionIdentity(), "through 0, not 180");
    // Blending towards -target without flipping its sign would take the long arc and give -135 at
    // the halfway point instead of 45.
    ExpectSameRotation(Mathf::Slerp(QuaternionIdentity(), -target, 0.5f), Mathf::Euler(0, 45, 0),
                       "a negated quaternion is the same rotation");
    // Normalized lerp matches slerp at t 0.5 by symmetry. At other values between 0 and 1 the two
    // differ slightly, so only the middle is compared.
    ExpectSameRotation(Mathf::Lerp(QuaternionIdentity(), target, 0.5f), Mathf::Euler(0, 45, 0),
                       "nlerp halfway");
    EXPECT_NEAR(Mathf::Angle(Mathf::Euler(0, 10, 0), Mathf::Euler(0, 350, 0)), 20.0f, 0.05f);
    EXPECT_NEAR(Mathf::Angle(Vec3::right, Vec3::back), 90.0f, 1e-3f);
    ExpectSameRotation(Mathf::Inverse(target) * target, QuaternionIdentity(), "inverse");
}

// ---- scalars ----

TEST(MathfScalar, SignCountsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it counts as positive too.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(2.5f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-20f), -1.0f);
}

TEST(MathfScalar, MoveTowardsNeverOvershoots) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // Rows cover a plain step, a stop at the target, a downward step (5 - 4 = 1), no distance at
    // all, and a step that exactly reaches the target.
    const std::vector<Case> cases = {
        {0, 10, 3, 3}, {0, 2, 3, 2}, {5, -5, 4, 1}, {-1, -1, 1, -1}, {7, 7.5f, 0.5f, 7.5f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    // The limit applies to the length of the step, not to each component: the distance is 5, so a
    // step of 2 covers 2/5 of (3, 4, 0).
    ExpectNear(Mathf::MoveTowards(Vec3::zero, {3, 4, 0}, 2), {1.2f, 1.6f, 0}, "vector step");
    ExpectNear(Mathf::MoveTowards(Vec3::zero, {3, 4, 0}, 10), {3, 4, 0}, "vector arrives");
}

TEST(MathfScalar, LerpClampAndInverseLerp) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 0, 0.25f), 7.5f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 5), 5);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.2f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // A descending range works as well: (15 - 20) / (10 - 20) = 0.5.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 0), 0.0f);
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
    ExpectNear(Mathf::Lerp(Vec3::zero, Vector3(2, 4, 6), 0.5f), {1, 2, 3}, "vector lerp");
    // t * t * (3 - 2t) at 0.25 is 0.0625 * 2.5 = 0.15625, scaled by 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
}

TEST(MathfScalar, AnglesWrapAndDeltaAngleIsTheShortWay) {
    struct Case {
        float current, target, delta;
    };
    // Results lie in (-180, 180], so a half turn is +180 whichever way it is written. For 10 to
    // 350 the raw 340 becomes -20; for 720 to 45 the raw -675 becomes 45.
    const std::vector<Case> cases = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180},
                                     {0, 540, 180},  {90, -270, 0}, {-30, 30, 60}, {720, 45, 45}};
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;
    // The result stays in the range for negative input, where a plain fmod would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 3), 1.5f);
    // The value runs up to 3 and back down with period 6, so 4 gives 6 - 4 = 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1, 3), 1.0f);
}

TEST(MathfScalar, RoundingHalvesGoToEven) {
    struct Case {
        float value;
        int round, floor, ceil;
    };
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2. The negative rows also tell
    // floor from truncation, as -0.4 must floor to -1.
    const std::vector<Case> cases = {
        {2.5f, 2, 2, 3}, {3.5f, 4, 3, 4}, {-2.5f, -2, -3, -2}, {-0.4f, 0, -1, 0}, {1.0f, 1, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
    }
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}
