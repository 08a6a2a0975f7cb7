#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "packages/traffic/TrafficRandom.h"

namespace quill {

class TrafficSpawner;
class TrafficWaypoint;

// What keeps a traffic car below its top speed.
enum class TrafficHold { None, Light, Obstacle, RouteEnd };

// An AI car on the lane waypoints. It moves its Transform along the chain every physics step
// (give it a kinematic Rigidbody and a collider: it then pushes what it runs into and the
// player's car collides with it), picking a random link at forks. Its speed is the lowest of
// its top speed, the speed limits ahead (braked for in time), and what still lets it stop
// `stopGap` short of an obstacle seen by a ray ahead of its bumper, or with its bumper on a
// stop line whose light is red (yellow only if it can still stop). It never moves further
// than that free distance in a step. A car its spawner placed returns to the spawner at a
// dead end; a car placed by hand waits there.
//
// Standing still it is parked: its body is dynamic with the brakes on (held at its height and
// upright, slowed by `brakeGrip`), so a vehicle running into it pushes it as hard as a braked
// car of its mass resists, no more and no less. A vehicle heavier than `yieldMass` hitting it
// on the move parks it too, with the speed it had. Once it has stood `settleTime` at rest and
// clear of other bodies it drives on, kinematic again, from wherever it was pushed to.
class TrafficCar : public Behaviour {
public:
    float maxSpeed = 12;      // m/s
    float acceleration = 3;   // m/s^2
    float braking = 6;        // m/s^2, the comfortable rate it plans with
    float halfLength = 2.3f;  // pivot to front bumper
    float sensorHeight = 0.7f;
    float sensorRange = 6;  // looked ahead beyond the braking distance
    float stopGap = 1.5f;
    // Bodies at least this heavy (kg; the player's vehicle, not a walker) shove it.
    float yieldMass = 500;
    float brakeGrip = 7.5f;  // m/s^2 its locked brakes slow a push by
    float settleTime = 1;    // s at rest after a shove before it drives on
    int sensorMask;          // layers the ray sees (all but Ignore Raycast)
    // Where a car placed by hand joins the lane (it starts on the first link from here).
    Ref<TrafficWaypoint> startWaypoint;

    TrafficCar();

    // Puts the car `along` (0..1) the segment from `from` to `to`, facing along it (the
    // Transform is moved unless `keepPose`), at `speed`.
    void Place(TrafficWaypoint* from, TrafficWaypoint* to, float along = 0, float speed = 0,
               bool keepPose = false);
    // Off the lane: the car stands still until placed again.
    void Leave();

    float speed() const { return speed_; }
    TrafficHold hold() const { return hold_; }
    bool onLane() const { return !route_.empty(); }
    TrafficWaypoint* from() const;
    TrafficWaypoint* target() const;
    TrafficSpawner* spawner() const;

    // Shoved: a braked body the physics moves, off its lane until it has come to rest.
    bool parked() const { return parked_; }

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

private:
    friend class TrafficSpawner;
    void DropDeadLinks();
    void ExtendRoute(const Vector3& pos);
    float FreeDistance(const Vector3& pos, const Vector3& ahead, float& limit);
    Vector3 PointAhead(const Vector3& pos, float distance) const;
    void Advance(Vector3& pos, float distance);
    void Park(const Vector3& velocity);
    void Unpark();
    void Brake();
    bool Settled();
    bool Touching();

    Ref<TrafficSpawner> spawner_;
    Ref<TrafficWaypoint> from_;
    std::vector<Ref<TrafficWaypoint>> route_;  // route_[0] is the waypoint driven to now
    TrafficRandom rng_;
    float speed_ = 0;
    TrafficHold hold_ = TrafficHold::None;
    bool parked_ = false;
    float restFor_ = 0;  // s parked and at rest
    bool gravity_ = true;
    bool rejoining_ = false;  // turning back to its lane after standing
    std::vector<Ref<GameObject>> touching_;
};

}  // namespace quill
