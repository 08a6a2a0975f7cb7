#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"

namespace quill {

class Collider;

// Where two colliders touch, as seen from `thisCollider`.
struct ContactPoint {
    Vector3 point{0.0f, 0.0f, 0.0f};
    Vector3 normal{0.0f, 0.0f, 0.0f};  // from the other collider towards this one
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

}  // namespace quill
