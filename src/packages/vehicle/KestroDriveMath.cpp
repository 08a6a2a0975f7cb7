/*
 * Stateless geometry and pedal rules for steering a vehicle to a point and holding a speed.
 * Bearing and DistanceAhead flatten the heading through Axes, and PursuitSteer builds on Bearing
 * and GroundDistance. ApproachSpeed yields a target speed that a caller can sign and pass to
 * SpeedPedals, which picks the pedal according to the gear.
 */
#include "packages/vehicle/KestroDriveMath.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace quill {

namespace {
// Heading on the ground and its right-hand side (left-handed, y up: right of +z is +x).
void Axes(const Vector3& forward, Vector3& f, Vector3& r) {
    f = Vector3{forward.x, 0, forward.z};
    const float m = f.magnitude();
    // A heading that points straight up or down has no ground direction; +z stands in and avoids a
    // division by zero.
    f = m > 1e-6f ? f / m : Vector3::forward();
    r = Vector3{f.z, 0, -f.x};
}
}  // namespace

float KestroDriveMath::Bearing(const Vector3& position, const Vector3& forward,
                               const Vector3& point) {
    Vector3 f, r;
    Axes(forward, f, r);
    const Vector3 d = point - position;
    const float ahead = Vector3::Dot(d, f), side = Vector3::Dot(d, r);
    if (ahead == 0 && side == 0) return 0;
    float deg = std::atan2(side, ahead) * Mathf::Rad2Deg;
    // atan2 can return -180 for a point straight behind; folding it to 180 keeps the range half
    // open.
    return deg <= -180 ? deg + 360 : deg;
}

float KestroDriveMath::DistanceAhead(const Vector3& position, const Vector3& forward,
                                     const Vector3& point) {
    Vector3 f, r;
    Axes(forward, f, r);
    return Vector3::Dot(point - position, f);
}

float KestroDriveMath::GroundDistance(const Vector3& a, const Vector3& b) {
    return Vector3{b.x - a.x, 0, b.z - a.z}.magnitude();
}

float KestroDriveMath::PursuitSteer(const Vector3& rearAxle, const Vector3& forward,
                                    const Vector3& point, float wheelBase, float maxSteerAngle,
                                    bool backwards) {
    if (maxSteerAngle <= 0) return 0;
    const Vector3 heading = backwards ? -forward : forward;
    const float alpha = Bearing(rearAxle, heading, point) * Mathf::Deg2Rad;
    // The floor avoids dividing by zero when the axle is on the point.
    const float ld = std::max(GroundDistance(rearAxle, point), 0.5f);
    float steer = 0;
    if (std::fabs(alpha) > Mathf::PI / 2) {
        // Behind: the arc would open up again; turn as hard as we can instead.
        steer = alpha > 0 ? 1.0f : -1.0f;
    } else {
        // Wheel base 2.5, point 5 m away at 30 degrees: atan(2 * 2.5 * 0.5 / 5) is about 26.6
        // degrees, which is 0.76 of a 35 degree limit.
        const float delta =
            std::atan(2 * std::max(wheelBase, 0.1f) * std::sin(alpha) / ld) * Mathf::Rad2Deg;
        steer = Mathf::Clamp(delta / maxSteerAngle, -1.0f, 1.0f);
    }
    return backwards ? -steer : steer;
}

float KestroDriveMath::ApproachSpeed(float distance, float deceleration, float cruise) {
    if (distance <= 0 || deceleration <= 0) return 0;
    // From v^2 = 2ad, then m/s to km/h: 6 m at 3 m/s^2 gives 6 m/s, or 21.6 km/h.
    return std::min(cruise, std::sqrt(2 * deceleration * distance) * 3.6f);
}

KestroInputs KestroDriveMath::SpeedPedals(float speed, float target, bool inReverse, float gain,
                                          float holdBelow) {
    KestroInputs in;
    const float error = target - speed;  // > 0: want to go more forwards
    const bool nearStill = std::fabs(speed) < holdBelow;
    if (!inReverse) {
        // Tested before the error, since otherwise a small overspeed near standstill would press
        // the brake and change gear.
        if (target >= 0 && nearStill && target < holdBelow) {
            in.handbrake = 1;  // hold; a brake here would select reverse
        } else if (error > 0) {
            // With gain 0.15, going 20 with a target of 24 gives 0.6 gas.
            in.gas = Mathf::Clamp01(error * gain);
        } else {
            in.brake = Mathf::Clamp01(-error * gain);
            // Asking for reverse from a standstill: a firm press so the gear changes.
            if (target < 0 && nearStill) in.brake = std::max(in.brake, 0.5f);
        }
    } else {
        // Mirror of the forward case: here the brake pedal speeds the vehicle up backwards, so -10
        // with a target of -14 gives 0.6 brake.
        if (target <= 0 && nearStill && target > -holdBelow) {
            in.handbrake = 1;
        } else if (error < 0) {
            in.brake = Mathf::Clamp01(-error * gain);
        } else {
            in.gas = Mathf::Clamp01(error * gain);
            // Target 2 from rest would give only 0.3 gas; it is raised to 0.5 to get out of
            // reverse.
            if (target > 0 && nearStill) in.gas = std::max(in.gas, 0.5f);
        }
    }
    return in;
}

}  // namespace quill
