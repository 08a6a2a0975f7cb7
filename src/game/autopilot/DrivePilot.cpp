#include "game/autopilot/DrivePilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "packages/vehicle/KestroCarController.h"

namespace quill {
namespace {

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

// Pedals that bring the speed toward `want` km/h (negative: backwards).
KestroInputs Pedals(float speed, float want) {
    KestroInputs in;
    const float error = want - speed;
    if (want >= 0) {
        if (speed < -1) {
            // Still rolling back: in reverse the gas pedal is the brake, and once stopped it
            // selects forward again.
            in.gas = 1;
        } else if (error > 0) {
            in.gas = std::clamp(0.25f + error / 15.0f, 0.0f, 1.0f);
        } else if (error < -3) {
            in.brake = std::clamp(-error / 20.0f, 0.1f, 1.0f);
        }
    } else {
        // Braking at a standstill selects reverse in the kit; gas then brakes a reversing car.
        if (speed > 1) {
            in.brake = 1;
        } else if (error < 0) {
            in.brake = std::clamp(0.3f - error / 10.0f, 0.0f, 1.0f);
        } else if (error > 3) {
            in.gas = std::clamp(error / 15.0f, 0.1f, 1.0f);
        }
    }
    return in;
}

}  // namespace

DrivePilot::DrivePilot(std::vector<Vector3> route, Options options)
    : route_(std::move(route)), options_(options) {
    arrived_ = route_.empty();
}

float DrivePilot::BearingTo(const Vector3& forward, const Vector3& to) {
    const Vector3 f = Flat(forward), d = Flat(to);
    if (f.sqrMagnitude() < 1e-8f || d.sqrMagnitude() < 1e-8f) return 0;
    // Left-handed, y up: +x is to the right of +z.
    const float a = std::atan2(f.z * d.x - f.x * d.z, f.x * d.x + f.z * d.z);
    return a * Mathf::Rad2Deg;
}

KestroInputs DrivePilot::Toward(const DriveState& s, const Vector3& point, bool last) {
    const Vector3 to = Flat(point - s.position);
    const float dist = to.magnitude();
    const float bearing = BearingTo(s.forward, to);
    const float steer = std::clamp(bearing / std::max(5.0f, s.maxSteer), -1.0f, 1.0f);

    // A point close behind is reached by backing up rather than by a circle.
    const bool backwards =
        options_.allowReverse && std::fabs(bearing) > 110 && dist < (last ? 25.0f : 12.0f);
    float want = options_.cruiseSpeed;
    if (last) {
        // Plan to come down to the arrive speed at the stop radius.
        const float room = std::max(0.0f, dist - options_.stopRadius);
        const float v =
            std::sqrt(std::pow(options_.arriveSpeed / 3.6f, 2) + 2 * options_.deceleration * room) *
            3.6f;
        want = std::min(want, v);
    }
    // Slow for sharp turns so the tyres keep their grip.
    want *= std::clamp(1.0f - std::fabs(bearing) / 120.0f, 0.3f, 1.0f);
    if (!last && next_ + 1 < route_.size()) {
        // Brake ahead of the corner at the next point: the sharper, the slower.
        const Vector3 prev = next_ == 0 ? from_ : route_[next_ - 1];
        const float corner = std::fabs(
            DrivePilot::BearingTo(route_[next_] - prev, route_[next_ + 1] - route_[next_]));
        const float vTurn = std::max(8.0f, options_.cruiseSpeed * (1.0f - corner / 110.0f));
        const float room = std::max(0.0f, dist - options_.waypointRadius);
        want = std::min(
            want,
            std::sqrt(vTurn / 3.6f * (vTurn / 3.6f) + 2 * options_.deceleration * room) * 3.6f);
    }
    if (backwards) {
        KestroInputs in = Pedals(s.speed, -std::min(want, 10.0f));
        // Backing up, the nose swings the other way.
        const float back = Mathf::DeltaAngle(0, bearing + 180);
        in.steer = std::clamp(-back / std::max(5.0f, s.maxSteer), -1.0f, 1.0f);
        return in;
    }
    KestroInputs in = Pedals(s.speed, want);
    in.steer = steer;
    return in;
}

KestroInputs DrivePilot::Step(const DriveState& s, float dt) {
    if (arrived_) {
        // The handbrake, not the pedal: the pedal at a standstill selects reverse.
        KestroInputs hold;
        if (options_.stopAtEnd) hold.handbrake = 1;
        return hold;
    }
    if (!started_) {
        started_ = true;
        from_ = s.position;
    }
    // Skip middle points already passed: close to them, or beyond them along their segment
    // (a point missed by a wide turn must not make the car turn back for it).
    while (next_ + 1 < route_.size()) {
        const Vector3 prev = next_ == 0 ? from_ : route_[next_ - 1];
        const Vector3 seg = Flat(route_[next_] - prev);
        const float along = seg.sqrMagnitude() > 1e-4f
                                ? Vector3::Dot(Flat(s.position - prev), seg) / seg.sqrMagnitude()
                                : 1.0f;
        const bool close = Flat(route_[next_] - s.position).magnitude() < options_.waypointRadius;
        const bool exact = next_ + options_.exactTail >= route_.size();
        if (!close && (exact || along < 1.0f)) break;
        ++next_;
    }
    const bool last = next_ + 1 == route_.size();
    const float dist = Flat(route_[next_] - s.position).magnitude();
    if (last && dist < options_.stopRadius) {
        arrived_ = true;
        return Step(s, dt);
    }

    if (unstickFor_ > 0) {
        // Back off an obstacle with the wheels turned away from where we were heading.
        unstickFor_ -= dt;
        KestroInputs in = Pedals(s.speed, -8);
        in.steer = unstickSteer_;
        return in;
    }
    KestroInputs in = Toward(s, route_[next_], last);
    const bool pushing = in.gas > 0.3f || (in.brake > 0.3f && s.speed < 0.5f);
    if (pushing && std::fabs(s.speed) < 1.0f)
        stuckFor_ += dt;
    else
        stuckFor_ = 0;
    if (stuckFor_ > 2.5f && in.gas > 0) {
        stuckFor_ = 0;
        unstickFor_ = 2.0f;
        unstickSteer_ = -in.steer;
    }
    return in;
}

DriveState DrivePilot::StateOf(const KestroCarController& car) {
    DriveState s;
    const Transform* t = car.gameObject()->transform();
    s.position = t->position();
    s.forward = t->forward();
    s.speed = car.forwardSpeed();
    s.maxSteer = car.steerLimit();
    return s;
}

KestroInputs DrivePilot::Drive(KestroCarController& car, float dt) {
    const KestroInputs in = Step(StateOf(car), dt).Clamped();
    car.SetScriptedInput(in);
    return in;
}

}  // namespace quill
