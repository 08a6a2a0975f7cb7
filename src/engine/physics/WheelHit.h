#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsIds.h"

namespace quill {

struct WheelHit {
    Vector3 point{0.0f, 0.0f, 0.0f};   // where the tyre touches the ground
    Vector3 normal{0.0f, 0.0f, 0.0f};  // of the ground
    Vector3 forwardDir{0.0f, 0.0f, 0.0f};
    Vector3 sidewaysDir{0.0f, 0.0f, 0.0f};
    float force = 0.0f;  // suspension load, N
    // (tyre surface speed - ground speed) / max(|ground speed|, 1 m/s): -1 locked, > 0 spinning
    float forwardSlip = 0.0f;
    // atan(sideways speed / max(|forward speed|, 1 m/s)), radians
    float sidewaysSlip = 0.0f;
    ColliderId collider = kNoId;
    BodyId body = kNoId;  // the ground's body, none for static ground
};

}  // namespace quill
