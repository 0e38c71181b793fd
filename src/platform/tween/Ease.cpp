/*
 * Turns a tween's progress into its eased share of the way. Evaluate settles both ends before its
 * switch, so the curve formulas only see t strictly between 0 and 1. The three bounce curves share
 * OutBounce, flipped or halved as needed.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace {
constexpr float Pi = 3.14159265358979323846f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Centres the arc on its low point: 0.75 at t = 1.5 / d, rising by n · (0.5 / d)² = 0.25
        // to touch 1 at both edges.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

namespace Easing {
float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // also catches NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        float u = 2.0f - 2.0f * t;
        return 1.0f - u * u * u * 0.5f;
    }
    case Ease::InSine:
        return 1.0f - std::cos(t * Pi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * Pi * 0.5f);
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(Pi * t));
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // Each half squeezes a whole bounce: t = 0.25 gives 0.5 · (1 − OutBounce(0.5)) ≈ 0.117.
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                        : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f;
        // One more than c1 so the curve starts at 0: u = −1 gives 1 − c3 + c1 = 0.
        constexpr float c3 = c1 + 1.0f;
        float u = t - 1.0f;
        return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}
} // namespace Easing
