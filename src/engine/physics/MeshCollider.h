#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace quill {

// A shape from a mesh: a built-in one by name (`mesh`: Cube, Sphere, Capsule, Cylinder, Plane,
// Quad, sized like the renderer's), or `vertices` (+ `triangles`, three indices each) in object
// space. Convex ones are the hull of the points; the others are triangle meshes, which only
// static colliders can be - on a Rigidbody a non-convex mesh is used as its hull (with a
// warning).
class MeshCollider final : public Collider {
public:
    bool convex() const { return convex_; }
    void SetConvex(bool on);
    const std::string& mesh() const { return mesh_; }
    void SetMesh(const std::string& primitive);  // "" to use vertices
    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<int>& triangles() const { return triangles_; }
    void SetTriangles(std::vector<int> triangles);

protected:
    void FillShape(ColliderDesc& desc, const Vector3& scale, bool onBody) const override;
    bool LocalBox(const Vector3& scale, Vector3& center, Vector3& halfSize) const override;

private:
    // The mesh in object space, before scale and center.
    void Points(std::vector<Vector3>& points, std::vector<std::uint32_t>& triangles) const;

    bool convex_ = false;
    std::string mesh_;
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    mutable bool warnedHull_ = false;
};

}  // namespace quill
