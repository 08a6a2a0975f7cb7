/*
 * Turns linear progress into eased progress with one closed-form curve per case, worked out in
 * double and narrowed to float on return.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace quill {

namespace {
constexpr double kHalfPi = 1.57079632679489661923;
}

float EaseValue(Ease ease, float t) {
    // Sine and cosine of a rounded half pi need not hit 0 and 1 exactly, so the ends return early.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double x = t;
    double y = x;
    switch (ease) {
        case Ease::Linear:
            break;
        case Ease::InQuad:
            y = x * x;
            break;
        case Ease::OutQuad:
            y = 1 - (1 - x) * (1 - x);
            break;
        case Ease::InOutQuad:
            // The halves meet in the middle: at x = 0.5 the second gives 1 - 2 * 0.25 = 0.5.
            y = x < 0.5 ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x);
            break;
        case Ease::InCubic:
            y = x * x * x;
            break;
        case Ease::OutCubic:
            y = 1 - (1 - x) * (1 - x) * (1 - x);
            break;
        case Ease::InOutCubic:
            y = x < 0.5 ? 4 * x * x * x : 1 - 4 * (1 - x) * (1 - x) * (1 - x);
            break;
        case Ease::InSine:
            y = 1 - std::cos(x * kHalfPi);
            break;
        case Ease::OutSine:
            y = std::sin(x * kHalfPi);
            break;
        case Ease::InOutSine:
            y = 0.5 * (1 - std::cos(2 * x * kHalfPi));
            break;
    }
    return float(y);
}

}  // namespace quill
