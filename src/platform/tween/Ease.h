#pragma once
// Easing curves: how a tween's progress maps to the share of the way covered. The formulas are the
// standard ones (quadratic, cubic, sine, bounce, back); OutQuad is the tween default.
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

namespace Easing {
// Eased share of the way for progress t. t is clamped to [0, 1]; the result is exactly 0 at t = 0 and
// exactly 1 at t = 1 for every curve.
float Evaluate(Ease ease, float t);
} // namespace Easing
