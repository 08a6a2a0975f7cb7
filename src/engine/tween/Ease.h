#pragma once

namespace quill {

// The shape of a tween's progress over time.
enum class Ease {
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
};

// Eased progress for t in 0..1 (clamped): exactly 0 at 0 and exactly 1 at 1, so a tween lands
// on its end values without rounding drift.
float EaseValue(Ease ease, float t);

}  // namespace quill
