#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <cstddef>
#include <memory>

#include "engine/physics/ColliderDesc.h"
#include "engine/physics/ObjectTag.h"
#include "engine/physics/PhysicsIds.h"

namespace quill {

struct BodyRecord;

struct ColliderRecord {
    ColliderId id = kNoId;
    ColliderDesc desc;
    BodyRecord* body = nullptr;  // none: a static collider
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;  // keeps a mesh shape's triangles alive
    // Triggers (ghosts) and static colliders have their own object; a body's solid colliders
    // are children of the body's shape instead.
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    btTransform local = btTransform::getIdentity();  // ShapeBuilder::LocalTransform(desc)
    int layer = 0;
    bool inWorld = false;
    std::size_t ghostSlot = 0;  // position in the world's trigger list while in the world
};

}  // namespace quill
