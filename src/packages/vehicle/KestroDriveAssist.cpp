/*
 * Turns a goal (a point, a speed and a kind of approach) into scripted input for a vehicle, once
 * per physics step. DriveTo, StopAt and ReverseTo only store the goal; FixedUpdate then updates
 * the arrived flag, lets Plan work out pedals and steer from the vehicle's present state, and
 * hands them over. A new goal replaces the old one at once, and arriving does not end it: input
 * keeps flowing until Release or OnDisable clears it.
 */
#include "packages/vehicle/KestroDriveAssist.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroDriveMath.h"

namespace quill {

namespace {
// Closer than this the pursuit arc is all noise: hold the wheel straight.
constexpr float kSteerFreeDistance = 2;
// The vehicle counts as still below this, km/h.
constexpr float kStill = 0.5f;
}  // namespace

KestroCarController* KestroDriveAssist::Vehicle() const {
    if (KestroCarController* c = vehicle.get()) return c;
    return GetComponentInParent<KestroCarController>();
}

void KestroDriveAssist::Aim(Goal goal, const Vector3& point, float speed) {
    goal_ = goal;
    point_ = point;
    // The sign is dropped because the goal alone decides the direction: ReverseTo with 10 or -10
    // backs up at 10 km/h.
    speed_ = std::fabs(speed);
    arrived_ = false;
}

void KestroDriveAssist::DriveTo(const Vector3& point, float speed) {
    Aim(Goal::Drive, point, speed);
}

void KestroDriveAssist::StopAt(const Vector3& point, float speed) {
    Aim(Goal::Stop, point, speed);
}

void KestroDriveAssist::ReverseTo(const Vector3& point, float speed) {
    Aim(Goal::Reverse, point, speed);
}

void KestroDriveAssist::Release() {
    goal_ = Goal::None;
    arrived_ = false;
    // Clearing goal_ only stops new input; the last scripted input has to be withdrawn from the
    // vehicle as well.
    if (KestroCarController* c = Vehicle()) c->ClearScriptedInput();
}

void KestroDriveAssist::OnDisable() {
    Release();
}

float KestroDriveAssist::DistanceToGoal() const {
    const KestroCarController* c = Vehicle();
    if (!c || goal_ == Goal::None) return 0;
    // Reversing is measured from the rear axle, the point Plan steers by, so arrival and steering
    // agree.
    const Vector3 from =
        goal_ == Goal::Reverse ? c->rearAxlePosition() : c->transform()->position();
    return KestroDriveMath::GroundDistance(from, point_);
}

KestroInputs KestroDriveAssist::Plan(const KestroCarController& car) const {
    const Vector3 pos = car.transform()->position();
    const Vector3 fwd = car.transform()->forward();
    const Vector3 rear = car.rearAxlePosition();
    // The floor keeps a tiny or zero wheel base from flattening the pursuit arc to no steer at
    // all.
    const float wb = std::max(car.wheelBase(), 0.5f);
    const bool inReverse = car.direction() < 0;
    const float v = car.forwardSpeed();
    auto pedals = [&](float target) {
        return KestroDriveMath::SpeedPedals(v, target, inReverse, speedGain);
    };
    auto steerTo = [&](bool backwards) {
        return KestroDriveMath::PursuitSteer(rear, fwd, point_, wb, car.steerLimit(), backwards);
    };

    KestroInputs in;
    switch (goal_) {
        case Goal::None:
            return in;
        case Goal::Drive: {
            // Once arrived, the point is beside or behind the vehicle and pursuit would turn back
            // to it, so the wheel is held straight. Speed falls with steer, down to half at full
            // lock: 60 km/h becomes 60 * (1 - 0.5) = 30.
            const float steer = arrived_ ? 0 : steerTo(false);
            in = pedals(speed_ * (1 - 0.5f * std::fabs(steer)));
            in.steer = steer;
            return in;
        }
        case Goal::Stop: {
            const float ahead = KestroDriveMath::DistanceAhead(pos, fwd, point_);
            const float dist = KestroDriveMath::GroundDistance(pos, point_);
            float target = 0;
            // Three zones along the heading, with the default tolerance of 0.5: more than 0.125 m
            // short drives on, more than 0.5 m past backs up, and between them the target stays 0
            // and the vehicle holds. The gap keeps it from hunting back and forth over the point.
            if (ahead > stopTolerance * 0.25f) {
                target = KestroDriveMath::ApproachSpeed(ahead, deceleration, speed_);
            } else if (ahead < -stopTolerance) {
                target = -KestroDriveMath::ApproachSpeed(-ahead, deceleration,
                                                         std::min(speed_, creepSpeed));
            }
            in = pedals(target);
            if (dist > kSteerFreeDistance) in.steer = steerTo(target < 0);
            return in;
        }
        case Goal::Reverse: {
            if (arrived_) return pedals(0);
            const float dist = KestroDriveMath::GroundDistance(rear, point_);
            // Braking is planned to half the arrival radius, so the vehicle is still moving when
            // it crosses the radius and arrived gets set.
            const float target = -KestroDriveMath::ApproachSpeed(
                std::max(0.0f, dist - arriveRadius * 0.5f), deceleration, speed_);
            in = pedals(std::min(target, -std::min(creepSpeed, speed_)));
            if (dist > kSteerFreeDistance) in.steer = steerTo(true);
            return in;
        }
    }
    return in;
}

void KestroDriveAssist::FixedUpdate() {
    if (goal_ == Goal::None) return;
    KestroCarController* car = Vehicle();
    if (!car) return;
    switch (goal_) {
        case Goal::Drive:
        case Goal::Reverse:
            // Latched: drifting out of the radius later does not restart the approach. It is set
            // before Plan runs, so this step's input already reflects it.
            if (!arrived_ && DistanceToGoal() <= arriveRadius) arrived_ = true;
            break;
        case Goal::Stop:
            // Not latched, unlike the other goals: a vehicle pushed off the point reads as not
            // arrived again.
            arrived_ = DistanceToGoal() <= stopTolerance && car->speed() < kStill;
            break;
        case Goal::None:
            break;
    }
    car->SetScriptedInput(Plan(*car));
}

namespace {
Registration<KestroDriveAssist, Behaviour> assistType("KestroDriveAssist", [](auto& t) {
    t.Field("vehicle", &KestroDriveAssist::vehicle);
    t.Field("arriveRadius", &KestroDriveAssist::arriveRadius);
    t.Field("stopTolerance", &KestroDriveAssist::stopTolerance);
    t.Field("deceleration", &KestroDriveAssist::deceleration);
    t.Field("speedGain", &KestroDriveAssist::speedGain);
    t.Field("creepSpeed", &KestroDriveAssist::creepSpeed);
    // Exposed as the enum's number: None 0, Drive 1, Stop 2, Reverse 3.
    t.template ReadOnly<int>("goal", [](const KestroDriveAssist& a) { return int(a.goal()); });
    t.template ReadOnly<bool>("arrived", [](const KestroDriveAssist& a) { return a.arrived(); });
    t.Method("Release", &KestroDriveAssist::Release);
});
}  // namespace

}  // namespace quill
