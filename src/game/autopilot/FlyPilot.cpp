#include "game/autopilot/FlyPilot.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/autopilot/DrivePilot.h"

namespace quill {

FlyPilot::FlyPilot(const Vector3& goal, Options options) : goal_(goal), options_(options) {}

DroneInput FlyPilot::Step(const FlyState& s) {
    if (!started_) {
        started_ = true;
        cruiseY_ = std::max(s.position.y, goal_.y) + options_.cruiseHeight;
    }
    DroneInput in;
    Vector3 to = goal_ - s.position;
    to.y = 0;
    const float dist = to.magnitude();
    const bool over = dist < options_.arriveRadius * 3;

    // Height: cruise until over the goal, then come down (or hold there).
    float wantY = cruiseY_;
    if (over && options_.land) wantY = goal_.y;
    if (!over && s.position.y < cruiseY_ - 8) {
        // Too low to travel: climb first, with only a slow drift toward the goal.
        wantY = cruiseY_;
    }
    const float climb =
        std::clamp((wantY - s.position.y) * 0.6f, -s.maxDescentSpeed, s.maxClimbSpeed);
    // Sticks set target speeds; slow the descent near the ground.
    const float descentLimit = (s.position.y - goal_.y) < 4 ? 1.2f : s.maxDescentSpeed;
    in.lift =
        climb >= 0 ? climb / s.maxClimbSpeed : std::max(climb, -descentLimit) / s.maxDescentSpeed;

    // Heading toward the goal while far; hold it once close so the approach stays steady.
    const float bearing = DrivePilot::BearingTo(s.forward, to);
    if (dist > 8) in.turn = std::clamp(bearing / 45.0f, -1.0f, 1.0f);

    // Horizontal: a wanted ground velocity toward the goal, braking into it.
    const bool lowOnClimb = s.position.y < cruiseY_ - 8 && !over;
    float speed = std::min(options_.cruiseSpeed, std::sqrt(2 * 2.0f * dist));
    if (lowOnClimb) speed = std::min(speed, 3.0f);
    const Vector3 dir = dist > 1e-3f ? to * (1.0f / dist) : Vector3::zero();
    const Vector3 want = dir * speed;
    Vector3 fwd = s.forward;
    fwd.y = 0;
    fwd = fwd.sqrMagnitude() > 1e-6f ? fwd.normalized() : Vector3::forward();
    const Vector3 right{fwd.z, 0, -fwd.x};
    // Lead the velocity a little to damp overshoot.
    const Vector3 err = want - Vector3{s.velocity.x, 0, s.velocity.z} * 0.3f;
    in.drive = std::clamp(Vector3::Dot(err, fwd) / s.maxForwardSpeed, -1.0f, 1.0f);
    in.strafe = std::clamp(Vector3::Dot(err, right) / s.maxSideSpeed, -1.0f, 1.0f);

    const float horizontalSpeed = Vector3{s.velocity.x, 0, s.velocity.z}.magnitude();
    if (dist < options_.arriveRadius && horizontalSpeed < 1.0f) {
        if (!options_.land) {
            arrived_ = true;
        } else {
            // Down when asking to descend no longer moves it: the skids are on something.
            const bool resting = in.lift < 0 && std::fabs(s.velocity.y) < 0.15f;
            restingFrames_ = resting ? restingFrames_ + 1 : 0;
            if (restingFrames_ >= 20 || s.position.y - goal_.y < options_.landHeight)
                arrived_ = true;
        }
    }
    return in;
}

FlyState FlyPilot::StateOf(const DroneController& drone) {
    FlyState s;
    const Transform* t = drone.gameObject()->transform();
    s.position = t->position();
    s.forward = t->forward();
    if (auto* rb = drone.gameObject()->GetComponent<Rigidbody>()) s.velocity = rb->velocity();
    s.maxForwardSpeed = drone.maxForwardSpeed;
    s.maxSideSpeed = drone.maxSideSpeed;
    s.maxClimbSpeed = drone.maxClimbSpeed;
    s.maxDescentSpeed = drone.maxDescentSpeed;
    return s;
}

DroneInput FlyPilot::Fly(DroneController& drone) {
    const DroneInput in = Step(StateOf(drone));
    drone.SetScriptedInput(in.strafe, in.drive, in.turn, in.lift);
    return in;
}

}  // namespace quill
