#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"

namespace quill {

// The built-in meshes a MeshCollider can name, sized like the renderer's primitives: a unit
// Cube, a Sphere of diameter 1, a Capsule and a Cylinder 2 high and 1 across (along y), a
// 10 x 10 Plane facing up and a unit Quad facing -z. Coarser than the drawn ones: enough for
// contacts, cheap to hull.
class ColliderMeshes {
public:
    // False for an unknown name.
    static bool Build(const std::string& name, std::vector<Vector3>& points,
                      std::vector<std::uint32_t>& triangles);
    static const std::vector<std::string>& Names();
};

}  // namespace quill
