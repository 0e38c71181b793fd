#pragma once
// Easing curves: how a tween's progress maps to the share of the way covered. The formulas are the
// standard ones (quadratic, cubic, sine, bounce, back); OutQuad is the tween default.
#include <cmath>
#include <cstdint>

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBounce,
    OutBounce,
    InOutBounce,
    OutBack, // overshoots by about 10% before settling
};

// Defined here so the tween engine's per-frame loop can inline it.
namespace detail {
inline constexpr float EasePi = 3.14159265358979323846f;

inline float EaseOutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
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
} // namespace detail

namespace Easing {
// Eased share of the way for progress t. t is clamped to [0, 1]; the result is exactly 0 at t = 0 and
// exactly 1 at t = 1 for every curve.
inline float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // also catches NaN
    if (t >= 1.0f) return 1.0f;
    if (ease == Ease::OutQuad) return t * (2.0f - t); // the default, ahead of the jump table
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
        return 1.0f - std::cos(t * detail::EasePi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * detail::EasePi * 0.5f);
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(detail::EasePi * t));
    case Ease::InBounce:
        return 1.0f - detail::EaseOutBounce(1.0f - t);
    case Ease::OutBounce:
        return detail::EaseOutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - detail::EaseOutBounce(1.0f - 2.0f * t))
                        : 0.5f * (1.0f + detail::EaseOutBounce(2.0f * t - 1.0f));
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f;
        constexpr float c3 = c1 + 1.0f;
        float u = t - 1.0f;
        return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}
} // namespace Easing
