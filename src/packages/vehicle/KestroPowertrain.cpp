/*
 * Update picks the gear from the road speed and stores gear, direction, shift timer and rpm.
 * WheelTorque only reads that state, so it answers for the gear and direction of the last Update.
 * Speeds are used by magnitude; the direction comes from the reverse flag alone.
 */
#include "packages/vehicle/KestroPowertrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace quill {

float KestroPowertrain::GearTopSpeed(int gear) const {
    const int n = std::max(1, totalGears);
    // With 160 km/h and 5 gears, gear 0 tops out at 32 and gear 4 at 160.
    return maxspeed * float(std::clamp(gear, 0, n - 1) + 1) / float(n);
}

float KestroPowertrain::GearFactor(int gear) const {
    return 1.0f / (1.0f + float(std::max(0, gear)) * gearTorqueDrop);
}

float KestroPowertrain::CurveAt(float fraction) const {
    if (torqueCurve.empty()) return 1;
    // Outside its points the curve stays flat at the end values. Between them it is linear: the
    // default curve at 0.3 gives 0.85.
    if (fraction <= torqueCurve.front().x) return torqueCurve.front().y;
    for (size_t i = 1; i < torqueCurve.size(); ++i) {
        const Vector2 a = torqueCurve[i - 1], b = torqueCurve[i];
        if (fraction <= b.x) {
            const float span = b.x - a.x;
            return span > 0 ? Mathf::Lerp(a.y, b.y, (fraction - a.x) / span) : b.y;
        }
    }
    return torqueCurve.back().y;
}

float KestroPowertrain::RpmFraction(float speedKmh) const {
    const float top = reverse_ ? maxReverseSpeed : GearTopSpeed(gear_);
    return top > 0 ? Mathf::Clamp01(std::fabs(speedKmh) / top) : 0;
}

void KestroPowertrain::Update(float speedKmh, bool reverse, float dt) {
    const float v = std::fabs(speedKmh);
    // A change of direction drops to gear 0 and cancels a running shift, so torque is available at
    // once.
    if (reverse != reverse_) {
        reverse_ = reverse;
        gear_ = 0;
        shiftTimer_ = 0;
    }
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
    if (!reverse_ && shiftTimer_ <= 0) {
        const int last = std::max(1, totalGears) - 1;
        // At the defaults, gear 0 shifts up above 29.4 km/h (32 * 0.92) and gear 1 shifts down
        // below 22.4 (32 * 0.7). The gap stops the box from hunting between the two.
        if (gear_ < last && v > GearTopSpeed(gear_) * upshiftAt) {
            ++gear_;
            shiftTimer_ = gearShiftingDelay;
        } else if (gear_ > 0 && v < GearTopSpeed(gear_ - 1) * downshiftAt) {
            --gear_;
            shiftTimer_ = gearShiftingDelay;
        }
    }
    rpm_ = Mathf::Lerp(minEngineRPM, maxEngineRPM, RpmFraction(v));
}

float KestroPowertrain::WheelTorque(float throttle, float speedKmh) const {
    if (changingGear()) return 0;
    const float v = std::fabs(speedKmh);
    const float top = reverse_ ? maxReverseSpeed : maxspeed;
    // This also keeps the fade below from dividing by zero.
    if (top <= 0) return 0;
    // Fade out just below the top speed so the car settles there instead of pulsing.
    const float fade = Mathf::Clamp01((top - v) / (top * 0.02f));
    const float factor = reverse_ ? GearFactor(0) : GearFactor(gear_);
    return engineTorque * CurveAt(RpmFraction(v)) * factor * Mathf::Clamp01(throttle) * fade;
}

void KestroPowertrain::Reset() {
    gear_ = 0;
    reverse_ = false;
    shiftTimer_ = 0;
    rpm_ = minEngineRPM;
}

}  // namespace quill
