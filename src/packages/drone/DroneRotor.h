#pragma once
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class DroneController;

// Turns its object (a rotor's hub with the blades below it) about its local `axis` at
// `maxRate` degrees a second times the controller's rotor speed, winding up and down at
// `spinRate` (rotor speed per second). Still while the controller is off (a parked airframe).
class DroneRotor : public Behaviour {
public:
    Ref<DroneController> controller;
    Vector3 axis{0, 1, 0};
    float maxRate = 1080;
    float spinRate = 0.5f;

    float speed() const { return speed_; }
    void Update() override;

private:
    float speed_ = 0;
};

}  // namespace quill
