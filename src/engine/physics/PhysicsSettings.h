#pragma once

#include "engine/core/Vector3.h"

namespace quill {

struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    // The step the caller uses; drag is converted to Bullet's damping for it.
    float fixedDeltaTime = 0.02f;
    int solverIterations = 10;
    // Passes over the wheels of one body when solving tyre grip and brakes.
    int wheelIterations = 4;
};

}  // namespace quill
