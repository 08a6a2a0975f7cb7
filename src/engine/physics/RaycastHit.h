/*
 * Plain result of one ray query, where kNoId in collider is the default before anything is filled
 * in.
 */
#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsIds.h"

namespace quill {

struct RaycastHit {
    ColliderId collider = kNoId;
    BodyId body = kNoId;  // none for static colliders
    Vector3 point{0.0f, 0.0f, 0.0f};
    Vector3 normal{0.0f, 0.0f, 0.0f};
    float distance = 0.0f;
};

}  // namespace quill
