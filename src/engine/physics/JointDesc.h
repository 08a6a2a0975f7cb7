#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsIds.h"

namespace quill {

enum class JointMotion : std::uint8_t { Locked, Limited, Free };

// A spring pulling a free or limited axis back to where it was when the joint was connected.
struct JointDrive {
    float spring = 0.0f;  // N/m or N*m/rad
    float damper = 0.0f;
};

// A six-degree-of-freedom joint. The joint frame is `axis` (x), `secondaryAxis` (y) and their
// cross product (z), at `anchor`, all in the body's local space. Angles are the body's rotation
// relative to the connected frame, in degrees.
struct JointDesc {
    BodyId body = kNoId;
    BodyId connectedBody = kNoId;  // none: the joint holds the body to the world
    Vector3 anchor{0.0f, 0.0f, 0.0f};
    Vector3 axis{1.0f, 0.0f, 0.0f};
    Vector3 secondaryAxis{0.0f, 1.0f, 0.0f};
    // On: the connected anchor is placed where the anchor is whenever the connected body is set.
    // Off: `connectedAnchor` is used, in the connected body's space (world space when none).
    bool autoConfigureConnectedAnchor = true;
    Vector3 connectedAnchor{0.0f, 0.0f, 0.0f};

    JointMotion xMotion = JointMotion::Free;
    JointMotion yMotion = JointMotion::Free;
    JointMotion zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;

    float linearLimit = 0.0f;  // metres either way, for every limited linear axis
    float lowAngularXLimit = 0.0f;
    float highAngularXLimit = 0.0f;
    float angularYLimit = 0.0f;  // either way
    float angularZLimit = 0.0f;  // either way

    JointDrive xDrive, yDrive, zDrive;
    JointDrive angularXDrive, angularYZDrive;

    bool enableCollision = false;  // between the two jointed bodies
    bool enabled = true;

    std::uint64_t owner = 0;
    void* user = nullptr;
};

}  // namespace quill
