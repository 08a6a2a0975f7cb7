#pragma once
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "packages/vehicle/KestroInputs.h"

namespace quill {

class KestroCarController;

// Drives a vehicle to points the way a player would: each physics step it works out pedals
// and steer with KestroDriveMath and hands them to the vehicle's scripted input, the same path
// the scenario `drive` step uses. Goals:
// - DriveTo: pure pursuit towards the point at `speed` km/h (slower in tight turns); within
//   `arriveRadius` it reports `arrived` and carries on straight at that speed until the next
//   goal.
// - StopAt: towards the point, braking in time (`deceleration` m/s^2) to stand still on it;
//   arrived once still within `stopTolerance` metres (an overshoot is backed out of slowly).
// - ReverseTo: backs towards the point at `speed`, steering the rear to it, and holds still
//   once the rear axle is within `arriveRadius`.
// Release() hands the vehicle back to the player.
class KestroDriveAssist : public Behaviour {
public:
    enum class Goal { None, Drive, Stop, Reverse };

    // The vehicle driven: this object's controller (or its nearest parent's) when unset.
    Ref<KestroCarController> vehicle;
    float arriveRadius = 3;
    float stopTolerance = 0.5f;
    float deceleration = 3;
    float speedGain = 0.15f;
    // Slowest speed for a stop's last metres and for backing out of an overshoot, km/h.
    float creepSpeed = 6;

    void DriveTo(const Vector3& point, float speed);
    void StopAt(const Vector3& point, float speed);
    void ReverseTo(const Vector3& point, float speed);
    void Release();

    Goal goal() const { return goal_; }
    bool arrived() const { return arrived_; }
    Vector3 targetPoint() const { return point_; }
    // Ground distance from the vehicle to the goal's point (the rear axle when reversing).
    float DistanceToGoal() const;

    // The inputs this step for the goal, from the vehicle's state; no side effects.
    KestroInputs Plan(const KestroCarController& car) const;

    void FixedUpdate() override;
    void OnDisable() override;

private:
    KestroCarController* Vehicle() const;
    void Aim(Goal goal, const Vector3& point, float speed);

    Goal goal_ = Goal::None;
    Vector3 point_;
    float speed_ = 0;
    bool arrived_ = false;
};

}  // namespace quill
