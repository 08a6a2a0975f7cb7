#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace quill {

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule, ConvexHull, TriangleMesh };

// One collider. Attached to a body, `position`/`rotation` place the collider's frame in the
// body's local space; standalone (static), they are its world pose. `center` offsets the shape
// inside that frame.
struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Quaternion rotation = Quaternion::identity();
    Vector3 center{0.0f, 0.0f, 0.0f};

    Vector3 size{1.0f, 1.0f, 1.0f};  // box: full extents
    float radius = 0.5f;             // sphere, capsule
    float height = 2.0f;             // capsule: total length, caps included
    int direction = 1;               // capsule axis: 0 x, 1 y, 2 z

    std::vector<Vector3> points;           // convex hull points, mesh vertices
    std::vector<std::uint32_t> triangles;  // mesh: three vertex indices per triangle

    bool isTrigger = false;
    bool enabled = true;
    // Triggers and static colliders sit on their own layer; -1 takes the body's (0 when static).
    // Solid colliders of a body always use the body's layer.
    int layer = -1;
    // Solid colliders of one body share the first one's material.
    float friction = 0.6f;
    float bounciness = 0.0f;

    std::uint64_t owner = 0;
    void* user = nullptr;
};

}  // namespace quill
