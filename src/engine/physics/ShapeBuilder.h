#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <LinearMath/btTransform.h>

#include <memory>
#include <vector>

#include "engine/physics/ColliderDesc.h"

namespace quill {

// Turns collider settings into Bullet shapes and works out mass properties from them.
class ShapeBuilder {
public:
    struct Built {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btTriangleMesh> mesh;
    };
    struct Part {
        const btCollisionShape* shape;
        btTransform local;  // in body space
        float volume;
    };

    // Throws PhysicsError naming the bad field.
    static Built Build(const ColliderDesc& desc);
    // The shape's pose in the collider's parent space (the body's, or the world for static).
    static btTransform LocalTransform(const ColliderDesc& desc);
    static float Volume(const ColliderDesc& desc);
    // Volume-weighted centroid of the parts; the origin when they have no volume.
    static btVector3 Centroid(const std::vector<Part>& parts);
    // Principal moments about `com`, body axes, mass shared out by volume.
    static btVector3 Inertia(const std::vector<Part>& parts, float mass, const btVector3& com);
};

}  // namespace quill
