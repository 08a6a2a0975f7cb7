#pragma once

#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsIds.h"

namespace quill {

struct BodyDesc {
    Vector3 position{0.0f, 0.0f, 0.0f};  // the owner's pivot, not the centre of mass
    Quaternion rotation = Quaternion::identity();
    float mass = 1.0f;
    float drag = 0.0f;  // velocity is scaled by 1 / (1 + drag * dt) per step
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;
    bool interpolate = false;  // keep the previous step's pose for GetInterpolatedPose
    bool neverSleep = false;   // bodies with wheels never sleep regardless
    bool enabled = true;
    int layer = 0;
    std::uint8_t constraints = kConstraintNone;  // BodyConstraint bits, world axes
    // When false, `centerOfMass` (local space) is used instead of the colliders' centroid.
    bool autoCenterOfMass = true;
    Vector3 centerOfMass{0.0f, 0.0f, 0.0f};

    std::uint64_t owner = 0;
    void* user = nullptr;
};

}  // namespace quill
