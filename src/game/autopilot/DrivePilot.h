#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "packages/vehicle/KestroInputs.h"

namespace quill {

class KestroCarController;

// Where a ground vehicle is and how fast it goes, as the pilot sees it.
struct DriveState {
    Vector3 position;
    Vector3 forward;      // unit, world
    float speed = 0;      // km/h along forward, negative backwards
    float maxSteer = 35;  // degrees at full lock
};

// Drives a ground vehicle along a route of points to a stop, through the same pedals and
// steering a player has. One instance per leg; call Step once per frame.
class DrivePilot {
public:
    struct Options {
        float cruiseSpeed = 35;     // km/h on the open route
        float arriveSpeed = 6;      // km/h when entering the stop radius
        float stopRadius = 1.2f;    // metres around the last point
        float waypointRadius = 5;   // metres: a middle point counts as passed
        float deceleration = 2.5f;  // m/s^2 planned for braking into the stop
        bool allowReverse = true;   // back up to a point close behind instead of circling
        bool stopAtEnd = true;      // hold the brake once arrived
        // The last this many points must be driven through (within waypointRadius), not just
        // passed: a run-up lines the vehicle up only when it is driven.
        size_t exactTail = 1;
    };

    DrivePilot() = default;
    DrivePilot(std::vector<Vector3> route, Options options);

    // The inputs for this frame. `dt` feeds the stuck watch.
    KestroInputs Step(const DriveState& state, float dt);
    // Reads the state from the controller, steps and applies the result as scripted input.
    KestroInputs Drive(KestroCarController& car, float dt);
    static DriveState StateOf(const KestroCarController& car);

    bool arrived() const { return arrived_; }
    size_t target() const { return next_; }
    const std::vector<Vector3>& route() const { return route_; }

    // Signed horizontal angle in degrees from `forward` to `to`, + to the right.
    static float BearingTo(const Vector3& forward, const Vector3& to);

private:
    KestroInputs Toward(const DriveState& s, const Vector3& point, bool last);

    std::vector<Vector3> route_;
    Options options_;
    size_t next_ = 0;
    bool started_ = false;
    Vector3 from_;  // where the first leg began
    bool arrived_ = false;
    float stuckFor_ = 0;
    float unstickFor_ = 0;
    float unstickSteer_ = 0;
};

}  // namespace quill
