#pragma once
#include <vector>

#include "engine/core/Vector2.h"

namespace quill {

// Engine and automatic gearbox, without physics: which gear for a road speed, the engine speed
// that gives, and the torque that reaches the driven wheels.
//
// Gear g (0-based) spans road speeds up to maxspeed * (g + 1) / totalGears. It shifts up past
// `upshiftAt` of its span and down below `downshiftAt` of the lower gear's span; while a shift
// lasts (`gearShiftingDelay` seconds) no torque flows. Torque = engineTorque * torque curve at
// the engine speed (as a 0..1 fraction from idle to maximum rpm) * the gear's factor
// 1 / (1 + g * gearTorqueDrop), faded out over the last 2% below maxspeed. Reverse is one gear
// up to maxReverseSpeed with the first gear's factor.
class KestroPowertrain {
public:
    float maxspeed = 160;        // km/h
    float maxReverseSpeed = 35;  // km/h
    float engineTorque = 2500;   // N*m at the driven wheels in first gear, full throttle
    int totalGears = 5;
    float gearTorqueDrop = 0.5f;
    float upshiftAt = 0.92f;
    float downshiftAt = 0.7f;
    float gearShiftingDelay = 0.2f;  // s
    float minEngineRPM = 800;
    float maxEngineRPM = 6500;
    // (engine speed fraction 0..1, torque factor), by rising fraction; empty = flat 1.
    std::vector<Vector2> torqueCurve{{0, 0.7f}, {0.6f, 1.0f}, {1, 0.85f}};

    int currentGear() const { return gear_; }
    bool changingGear() const { return shiftTimer_ > 0; }
    bool reversing() const { return reverse_; }
    float engineRPM() const { return rpm_; }

    // Advances the gearbox by `dt` for a road speed (km/h, along the direction of travel).
    void Update(float speedKmh, bool reverse, float dt);
    // Driving torque for a throttle 0..1 at that speed, >= 0 (the caller picks the sign).
    float WheelTorque(float throttle, float speedKmh) const;

    float GearTopSpeed(int gear) const;
    float GearFactor(int gear) const;
    float CurveAt(float fraction) const;
    // Back to first gear, idle.
    void Reset();

private:
    float RpmFraction(float speedKmh) const;

    int gear_ = 0;
    bool reverse_ = false;
    float shiftTimer_ = 0;
    float rpm_ = 800;
};

}  // namespace quill
