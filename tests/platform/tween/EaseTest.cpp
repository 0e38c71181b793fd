/*
 * Checks the easing curves in three ways: chosen points against hand-computed values, the exact
 * ends and input clamping of each curve from Linear to OutBack, and the range of the two curves
 * most likely to leave 0 to 1. All tests go through Easing::Evaluate, which takes a curve and a
 * time.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
struct Case {
    Ease ease;
    float t;
    float expected;
};

// Values worked out by hand from the standard formulas.
const Case kCases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.25f, 0.5f * (1.0f - std::sqrt(0.5f))},
    // OutBounce, one point on each of its four arcs.
    {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.8f, 0.94f},
    {Ease::OutBounce, 0.95f, 0.98453125f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.75f, 0.8828125f},
    {Ease::OutBack, 0.5f, 1.0876975f},
};
} // namespace

// OutQuad at 0.25, for example, is 1 - 0.75 * 0.75 = 0.4375, and InBounce at 0.5 mirrors
// OutBounce: 1 - 0.765625 = 0.234375.
TEST(EaseTest, CurvesMatchTheirFormulas) {
    for (const Case& c : kCases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << int(c.ease) << " at t = " << c.t;
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOneAndClampsItsInput) {
    // Relies on the enum values being consecutive; a curve added after OutBack is not covered
    // until this bound moves.
    for (int e = int(Ease::Linear); e <= int(Ease::OutBack); ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, -2.0f), 0.0f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, 3.0f), 1.0f) << e;
        // NaN fails every ordered comparison, so it can slip through a clamp; it must count as the
        // start.
        EXPECT_EQ(Easing::Evaluate(ease, std::nanf("")), 0.0f) << e;
    }
}

TEST(EaseTest, OutBackOvershootsThenSettlesWhileBounceStaysWithinRange) {
    float highest = 0.0f;
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.0f;
        highest = std::max(highest, Easing::Evaluate(Ease::OutBack, t));
        float bounce = Easing::Evaluate(Ease::OutBounce, t);
        EXPECT_GE(bounce, 0.0f);
        EXPECT_LE(bounce, 1.0f);
    }
    // OutBack peaks near 1.1 before it returns to 1. The band allows for the peak falling between
    // two samples 0.01 apart.
    EXPECT_GT(highest, 1.09f);
    EXPECT_LT(highest, 1.11f);
}
