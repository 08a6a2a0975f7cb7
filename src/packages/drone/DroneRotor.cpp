/*
 * Each frame ramps a stored rotor speed toward the controller's and turns the object by an angle
 * in proportion to it.
 */
#include "packages/drone/DroneRotor.h"

#include <algorithm>

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/script/TypeInfo.h"
#include "packages/drone/DroneController.h"

namespace quill {

void DroneRotor::Update() {
    const DroneController* c = controller.get();
    // A missing or disabled controller gives a target of 0, so the rotor winds down instead of
    // stopping dead.
    const float target = c && c->isActiveAndEnabled() ? c->rotorSpeed() : 0.0f;
    const float step = spinRate * Time::deltaTime;
    // Clamping the target to one step either side can't overshoot: at 0.5 per second, 0 to 1 takes
    // two seconds.
    speed_ = std::clamp(target, speed_ - step, speed_ + step);
    if (speed_ <= 0) return;
    Transform* t = transform();
    t->SetLocalRotation(t->localRotation() *
                        Quaternion::AngleAxis(maxRate * speed_ * Time::deltaTime, axis));
}

namespace {
Registration<DroneRotor, Behaviour> droneRotorType("DroneRotor", [](auto& t) {
    t.Field("controller", &DroneRotor::controller);
    t.Field("axis", &DroneRotor::axis);
    t.Field("maxRate", &DroneRotor::maxRate);
    t.Field("spinRate", &DroneRotor::spinRate);
});
}  // namespace

}  // namespace quill
