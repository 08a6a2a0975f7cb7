#pragma once
#include "engine/core/Vector3.h"
#include "packages/drone/DroneController.h"

namespace quill {

// Where the helicopter is, as the pilot sees it.
struct FlyState {
    Vector3 position;
    Vector3 forward;   // unit, world
    Vector3 velocity;  // m/s, world
    float maxForwardSpeed = 20, maxSideSpeed = 12, maxClimbSpeed = 6, maxDescentSpeed = 4;
};

// Flies the helicopter to a point through the four sticks a player has: climb to a cruise
// height, turn toward the goal, fly there, settle over it and come down.
class FlyPilot {
public:
    struct Options {
        float cruiseHeight = 20;    // metres above the higher of start and goal
        float arriveRadius = 1.0f;  // horizontal metres: close enough over the goal
        float landHeight = 0.6f;    // metres above the goal point: landed in any case
        float cruiseSpeed = 16;     // m/s
        bool land = true;           // come down at the goal, else hover at cruise height
    };

    FlyPilot() = default;
    FlyPilot(const Vector3& goal, Options options);

    DroneInput Step(const FlyState& state);
    DroneInput Fly(DroneController& drone);
    static FlyState StateOf(const DroneController& drone);

    bool arrived() const { return arrived_; }
    const Vector3& goal() const { return goal_; }

private:
    Vector3 goal_;
    Options options_;
    float cruiseY_ = 0;
    int restingFrames_ = 0;
    bool started_ = false;
    bool arrived_ = false;
};

}  // namespace quill
