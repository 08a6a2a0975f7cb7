#include "packages/traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/script/TypeInfo.h"
#include "packages/traffic/TrafficSensor.h"
#include "packages/traffic/TrafficSpawner.h"
#include "packages/traffic/TrafficWaypoint.h"

namespace quill {

namespace {

// Bounds the look-ahead, which waypoints lying close together or in a small loop could otherwise
// stretch without end.
constexpr size_t kMaxRoute = 8;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kOnTheLine = 0.05f;  // metres

}  // namespace

TrafficCar::TrafficCar() : sensorMask(Physics::DefaultRaycastLayers) {}

TrafficWaypoint* TrafficCar::from() const {
    return from_.get();
}

TrafficWaypoint* TrafficCar::target() const {
    return route_.empty() ? nullptr : route_.front().get();
}

TrafficSpawner* TrafficCar::spawner() const {
    return spawner_.get();
}

void TrafficCar::Place(TrafficWaypoint* from, TrafficWaypoint* to, float along, float speed,
                       bool keepPose) {
    Unpark();
    touching_.clear();  // a car taken from the pool left its old contacts with no exit
    from_ = from;
    route_.clear();
    if (to) route_.push_back(to);
    speed_ = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
    hold_ = TrafficHold::None;
    if (!from || !to || keepPose) return;
    Vector3 a = from->position(), b = to->position();
    Vector3 pos = Vector3::Lerp(a, b, along);
    Quaternion facing =
        (b - a) == Vector3::zero() ? transform()->rotation() : Quaternion::LookRotation(b - a);
    transform()->SetPositionAndRotation(pos, facing);
}

namespace {
constexpr float kRejoinTurnRate = 90;  // degrees per second
}  // namespace

void TrafficCar::Park(const Vector3& velocity) {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body || parked_) return;
    parked_ = true;
    restFor_ = 0;
    speed_ = 0;
    // On its wheels at its height: it slides and turns on the road, it does not tip or fall.
    gravity_ = body->useGravity();
    body->SetUseGravity(false);
    body->SetIsKinematic(false);
    body->SetConstraints(int(RigidbodyConstraints::FreezePositionY) |
                         int(RigidbodyConstraints::FreezeRotationX) |
                         int(RigidbodyConstraints::FreezeRotationZ));
    body->SetVelocity({velocity.x, 0, velocity.z});
}

void TrafficCar::Brake() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) return;
    // Braked tyres on the road: what they can hold, and no more.
    const float dv = brakeGrip * Time::fixedDeltaTime;
    const Vector3 v = body->velocity();
    const float s = v.magnitude();
    body->SetVelocity(s > dv ? v * (1 - dv / s) : Vector3::zero());
    const Vector3 w = body->angularVelocity();
    const float spin = std::fabs(w.y), dw = dv / std::max(halfLength, 0.5f);
    body->SetAngularVelocity(spin > dw ? w * (1 - dw / spin) : Vector3::zero());
}

void TrafficCar::Unpark() {
    if (!parked_) return;
    parked_ = false;
    rejoining_ = true;
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        body->SetConstraints(int(RigidbodyConstraints::None));
        body->SetUseGravity(gravity_);
        body->SetIsKinematic(true);
    }
}

bool TrafficCar::Settled() {
    const Rigidbody* body = GetComponent<Rigidbody>();
    const bool still = !body || (body->velocity().magnitude() < 0.05f &&
                                 body->angularVelocity().magnitude() < 0.05f);
    restFor_ = still && !Touching() ? restFor_ + Time::fixedDeltaTime : 0;
    return restFor_ >= settleTime;
}

bool TrafficCar::Touching() {
    std::erase_if(touching_, [](const Ref<GameObject>& o) { return !o.get(); });
    return !touching_.empty();
}

void TrafficCar::OnCollisionExit(const Collision& collision) {
    GameObject* go = collision.gameObject.get();
    std::erase_if(touching_, [go](const Ref<GameObject>& o) { return o.get() == go; });
}

void TrafficCar::OnCollisionEnter(const Collision& collision) {
    // Bodies it touches (not the road): it drives on only once it is clear of them, or moving
    // off it would run into them.
    if (collision.rigidbody.get())
        if (GameObject* go = collision.gameObject.get()) touching_.push_back(go);
    const Rigidbody* other = collision.rigidbody.get();
    if (!other || other->isKinematic() || other->mass() < yieldMass) return;
    if (GameObject* go = collision.gameObject.get(); go && go->CompareTag("TrafficCar")) return;
    Park(transform()->forward() * speed_);
}

void TrafficCar::Leave() {
    from_ = nullptr;
    route_.clear();
    speed_ = 0;
    hold_ = TrafficHold::RouteEnd;
}

void TrafficCar::Start() {
    // A state set before Start is kept; zero counts as unseeded.
    if (rng_.state == 0) rng_.state = GetInstanceID();
    if (Rigidbody* body = GetComponent<Rigidbody>(); body && !body->isKinematic()) {
        Debug::LogWarning("TrafficCar on '" + gameObject()->name +
                          "': its Rigidbody must be kinematic (the car moves its Transform); "
                          "made kinematic");
        body->SetIsKinematic(true);
    }
    if (!onLane() && startWaypoint.get()) {
        TrafficWaypoint* start = startWaypoint.get();
        TrafficWaypoint* to = start->NextAt(rng_.Range(start->liveNextCount()));
        if (to) {
            Place(start, to);
        } else {
            Debug::LogWarning("TrafficCar on '" + gameObject()->name + "': startWaypoint '" +
                              start->gameObject()->name + "' has no next waypoint");
        }
    }
}

// Cuts the queue at the first dead or disabled waypoint, since those behind it were reached
// through it: A, dead, C becomes A. The rest of the step relies on this and uses the queued
// waypoints without null checks.
void TrafficCar::DropDeadLinks() {
    for (size_t i = 0; i < route_.size(); ++i) {
        TrafficWaypoint* w = route_[i].get();
        if (!w || !w->isActiveAndEnabled()) {
            route_.resize(i);
            return;
        }
    }
}

// Adds waypoints until the queue covers the horizon, is full or meets a dead end. At speed 10 and
// braking 5 the braking part of the horizon is 100 / (2 * 5) = 10.
void TrafficCar::ExtendRoute(const Vector3& pos) {
    // Far enough to see every stop line and limit it may have to brake for.
    const float horizon =
        speed_ * speed_ / (2 * std::max(braking, 0.1f)) + sensorRange + halfLength + stopGap + 5;
    if (route_.empty()) return;
    float d = 0;
    Vector3 p = pos;
    for (const auto& w : route_) {
        Vector3 q = w->position();
        d += Vector3::Distance(p, q);
        p = q;
    }
    while (d < horizon && route_.size() < kMaxRoute) {
        TrafficWaypoint* last = route_.back().get();
        TrafficWaypoint* next = last->NextAt(rng_.Range(last->liveNextCount()));
        if (!next) break;
        d += Vector3::Distance(last->position(), next->position());
        route_.push_back(next);
    }
}

// Measures along the lane, not straight: with the first waypoint 3 away, a distance of 5 ends 2
// into the next segment. Past the end of the queue it gives the last waypoint.
Vector3 TrafficCar::PointAhead(const Vector3& pos, float distance) const {
    Vector3 p = pos;
    for (const auto& w : route_) {
        Vector3 q = w->position();
        float seg = Vector3::Distance(p, q);
        if (seg >= distance) return Vector3::MoveTowards(p, q, distance);
        distance -= seg;
        p = q;
    }
    return p;
}

// Returns how far the car may still move and leaves the reason in hold_. The nearest of a stop
// line, a dead end and an obstacle wins; infinity means nothing is in the way. It also lowers the
// caller's `limit` for slower waypoints ahead.
float TrafficCar::FreeDistance(const Vector3& pos, const Vector3& ahead, float& limit) {
    const float b = std::max(braking, 0.1f);
    const float stopping = speed_ * speed_ / (2 * b);
    // Hardest stop it makes (the speed update allows twice the planned braking); a car already
    // braking for a yellow at `b` always passes this test, so it never changes its mind.
    const float shortestStop = stopping / 2;
    float free = kInfinity;
    hold_ = TrafficHold::None;
    float d = 0;
    Vector3 p = pos;
    for (size_t i = 0; i < route_.size(); ++i) {
        const TrafficWaypoint* w = route_[i].get();
        Vector3 q = w->position();
        d += Vector3::Distance(p, q);
        p = q;
        // Braked for by the end of this step, so the limit already holds when it is passed.
        if (w->speedLimit > 0) {
            // The highest speed that can still drop to the limit in the distance left: for limit
            // 5, braking 5 and 7.5 left it is sqrt(25 + 75) = 10.
            float left = std::max(0.0f, d - speed_ * Time::fixedDeltaTime);
            limit = std::min(limit, std::sqrt(w->speedLimit * w->speedLimit + 2 * b * left));
        }
        TrafficLight light = w->light();
        // Lights are measured from the front bumper, while the dead end below is measured from the
        // car's position.
        float line = d - halfLength;
        // On yellow a car that can no longer stop before the line goes on. One whose bumper is
        // across (it crossed on green) clears the junction; one waiting on the line is not
        // across, whatever the rounding says.
        bool across = line < -kOnTheLine;
        // At speed 10 and braking 5 the shortest stop is 5, so on yellow a car 6 before the line
        // stops and one 4 before it drives on.
        bool stops = !across && (light == TrafficLight::Red || (light == TrafficLight::Yellow &&
                                                                line + kOnTheLine >= shortestStop));
        if (stops && line < free) {
            free = line;
            hold_ = TrafficHold::Light;
            break;
        }
        if (i + 1 == route_.size() && w->liveNextCount() == 0 && d < free) {
            free = d;
            hold_ = TrafficHold::RouteEnd;
        }
    }
    // The reach grows with the stopping distance, so a fast car sees an obstacle while it can
    // still brake for it.
    float range = stopping + sensorRange + stopGap;
    float seen = 0;
    if (TrafficSensor::Ahead(
            pos + ahead * (halfLength + TrafficSensor::kClearance) + Vector3::up() * sensorHeight,
            ahead, range, sensorMask, seen)) {
        float gap = seen - stopGap;
        if (gap < free) {
            free = gap;
            hold_ = TrafficHold::Obstacle;
        }
    }
    // An obstacle closer than stopGap gives a negative distance, which the square root in
    // FixedUpdate could not take.
    return std::max(0.0f, free);
}

// Spends the distance waypoint by waypoint: a move of 0.5 with the next waypoint 0.2 away goes on
// 0.3 into the following segment.
void TrafficCar::Advance(Vector3& pos, float distance) {
    while (distance > 0 && !route_.empty()) {
        TrafficWaypoint* w = route_.front().get();
        Vector3 q = w->position();
        float seg = Vector3::Distance(pos, q);
        if (seg > distance) {
            pos = Vector3::MoveTowards(pos, q, distance);
            return;
        }
        pos = q;
        distance -= seg;
        from_ = w;
        // The next waypoint is queued before the front is erased. At a dead end the front stays,
        // so the queue is not emptied and FixedUpdate can recognise the arrival.
        if (route_.size() == 1) {
            TrafficWaypoint* next = w->NextAt(rng_.Range(w->liveNextCount()));
            if (!next) return;  // wait at the dead end
            route_.push_back(next);
        }
        route_.erase(route_.begin());
    }
}

void TrafficCar::FixedUpdate() {
    DropDeadLinks();
    // Pushed (or standing): the physics has it until it has come to rest.
    if (parked_) Brake();
    if (parked_ && !Settled()) return;
    if (route_.empty()) {
        speed_ = 0;
        hold_ = TrafficHold::RouteEnd;
        Park(Vector3::zero());
        return;
    }
    Transform* t = transform();
    Vector3 pos = t->position();
    ExtendRoute(pos);

    // Dead end reached: a spawned car goes back to its spawner.
    TrafficWaypoint* last = route_.back().get();
    if (route_.size() == 1 && last->liveNextCount() == 0 &&
        Vector3::Distance(pos, last->position()) < 1e-3f) {
        speed_ = 0;
        hold_ = TrafficHold::RouteEnd;
        if (TrafficSpawner* s = spawner_.get()) s->Despawn(this);
        return;
    }

    // The body faces a point one half-length up the lane, which rounds the corners.
    Vector3 aim = PointAhead(pos, std::max(halfLength, 0.5f)) - pos;
    Vector3 ahead = aim == Vector3::zero() ? t->forward() : aim.normalized();

    float limit = maxSpeed;
    if (TrafficWaypoint* f = from_.get(); f && f->speedLimit > 0)
        limit = std::min(limit, f->speedLimit);
    const float dt = Time::fixedDeltaTime;
    const float b = std::max(braking, 0.1f);
    float free = FreeDistance(pos, ahead, limit);
    float wanted = std::min(limit, std::sqrt(2 * b * free));
    if (parked_) {
        // Drives on only once it may move a good step; a few centimetres would flicker.
        if (wanted < acceleration * dt * 2) return;
        Unpark();
    }
    if (speed_ < wanted)
        speed_ = std::min(wanted, speed_ + acceleration * dt);
    else
        speed_ = std::max(wanted, speed_ - 2 * b * dt);
    float move = speed_ * dt;
    if (move > free) {
        move = free;
        speed_ = free / dt;
    }
    Advance(pos, move);

    Vector3 look = PointAhead(pos, std::max(halfLength, 0.5f)) - pos;
    Quaternion facing = look == Vector3::zero() ? t->rotation() : Quaternion::LookRotation(look);
    if (rejoining_) {
        // Pushed askew: it steers back onto its lane rather than snapping round, which would
        // swing its corners into whatever stands beside it.
        const Quaternion lane = facing;
        facing = Quaternion::RotateTowards(t->rotation(), lane, kRejoinTurnRate * dt);
        rejoining_ = Quaternion::Angle(facing, lane) > 0.5f;
    }
    t->SetPositionAndRotation(pos, facing);
    if (speed_ == 0 && hold_ != TrafficHold::None) Park(Vector3::zero());
}

namespace {
Registration<TrafficCar, Behaviour> trafficCarType("TrafficCar", [](auto& t) {
    t.Field("maxSpeed", &TrafficCar::maxSpeed);
    t.Field("acceleration", &TrafficCar::acceleration);
    t.Field("braking", &TrafficCar::braking);
    t.Field("halfLength", &TrafficCar::halfLength);
    t.Field("sensorHeight", &TrafficCar::sensorHeight);
    t.Field("sensorRange", &TrafficCar::sensorRange);
    t.Field("stopGap", &TrafficCar::stopGap);
    t.Field("sensorMask", &TrafficCar::sensorMask);
    t.Field("startWaypoint", &TrafficCar::startWaypoint);
    t.Field("yieldMass", &TrafficCar::yieldMass);
    t.Field("brakeGrip", &TrafficCar::brakeGrip);
    t.Field("settleTime", &TrafficCar::settleTime);
    t.template ReadOnly<bool>("parked", [](const TrafficCar& c) { return c.parked(); });
    t.template ReadOnly<float>("speed", [](const TrafficCar& c) { return c.speed(); });
    t.template ReadOnly<int>("hold", [](const TrafficCar& c) { return int(c.hold()); });
});
}  // namespace

}  // namespace quill
