#pragma once

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <memory>

#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsIds.h"

namespace quill {

struct BodyRecord;

struct JointRecord {
    JointId id = kNoId;
    JointDesc desc;
    BodyRecord* body = nullptr;
    BodyRecord* connected = nullptr;  // none: the world
    // Joint frames in the owners' local spaces (the connected one in world space when none);
    // Bullet's frames are these shifted by each body's centre of mass.
    btTransform frameInBody;
    btTransform frameInConnected;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    bool inWorld = false;
};

}  // namespace quill
