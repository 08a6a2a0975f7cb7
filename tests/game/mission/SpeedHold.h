#pragma once
#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "packages/vehicle/KestroCarController.h"

namespace quill::test {

// The gas pedal a driver holds to keep `vehicle` at `speed` m/s, straight ahead: call it once
// per frame.
inline void HoldSpeed(GameObject* vehicle, float speed) {
    const float v = vehicle->GetComponent<Rigidbody>()->velocity().magnitude();
    const float gas = std::clamp(0.02f * speed + (speed - v) * 0.5f, 0.0f, 1.0f);
    vehicle->GetComponent<KestroCarController>()->SetScriptedInput({gas, 0, 0, 0});
}

}  // namespace quill::test
