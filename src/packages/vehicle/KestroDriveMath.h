#pragma once
#include "engine/core/Vector3.h"
#include "packages/vehicle/KestroInputs.h"

namespace quill {

// Driving as a player would, in numbers: the steer and pedals that take a vehicle towards a
// point, at a speed, to a stop. No state and no physics; KestroDriveAssist runs them each step
// and feeds the result through the vehicle's scripted input, the same path as any player.
// Ground plane only: heights are ignored. Steer is -1 (left) .. 1 (right), speeds km/h with
// the sign of travel (negative backwards).
class KestroDriveMath {
public:
    // Where `point` lies seen from `position` facing `forward`: degrees, positive to the
    // right, in (-180, 180]; and the distance along the heading (negative behind).
    static float Bearing(const Vector3& position, const Vector3& forward, const Vector3& point);
    static float DistanceAhead(const Vector3& position, const Vector3& forward,
                               const Vector3& point);
    static float GroundDistance(const Vector3& a, const Vector3& b);

    // Pure pursuit from the rear axle: the arc through `point` tangent to the heading, turned
    // into a steer for a vehicle of `wheelBase` metres whose wheels turn up to `maxSteerAngle`
    // degrees now. Backwards, the arc is the one the rear follows (steer mirrored).
    static float PursuitSteer(const Vector3& rearAxle, const Vector3& forward, const Vector3& point,
                              float wheelBase, float maxSteerAngle, bool backwards);

    // The fastest speed (km/h, >= 0) from which a vehicle can still stop within `distance`
    // metres braking at `deceleration` m/s^2, capped at `cruise`.
    static float ApproachSpeed(float distance, float deceleration, float cruise);

    // Pedals that bring the signed `speed` to the signed `target`, `gain` pedal per km/h of
    // error, for a vehicle in its reverse gear or not. The controller's rules apply: braking
    // at a standstill selects reverse and gas selects forward again, and while reversing the
    // brake drives and gas brakes. Holding still (target 0, speed under `holdBelow`) or
    // slowing to a target on the other side of 0 near a standstill uses the handbrake, so the
    // gear does not flip by accident.
    static KestroInputs SpeedPedals(float speed, float target, bool inReverse, float gain,
                                    float holdBelow = 2);
};

}  // namespace quill
