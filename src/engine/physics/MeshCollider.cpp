/*
 * Holds a mesh, by built-in name or as vertices and triangles, and turns it into a convex hull or
 * triangle mesh description. Setters check what can be judged from one value alone and call
 * Invalidate; FillShape checks how vertices and triangles fit together. A named mesh takes
 * precedence over the vertices, which are kept and count again once the name is cleared.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/physics/ColliderMeshes.h"
#include "engine/physics/PhysicsSystem.h"

namespace quill {

void MeshCollider::SetConvex(bool on) {
    if (on == convex_) return;
    convex_ = on;
    Invalidate();
}

void MeshCollider::SetMesh(const std::string& primitive) {
    if (!primitive.empty()) {
        std::vector<Vector3> points;
        std::vector<std::uint32_t> triangles;
        // Built only to find out whether the name is known; the result is dropped and Points
        // builds it again when needed. Throwing here leaves the old mesh in place.
        if (!ColliderMeshes::Build(primitive, points, triangles)) {
            std::string known;
            for (const auto& n : ColliderMeshes::Names()) known += (known.empty() ? "" : ", ") + n;
            throw std::invalid_argument("MeshCollider.mesh: no built-in mesh \"" + primitive +
                                        "\" (known: " + known + ")");
        }
    }
    mesh_ = primitive;
    Invalidate();
}

void MeshCollider::SetVertices(std::vector<Vector3> vertices) {
    for (const Vector3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            throw std::invalid_argument("MeshCollider.vertices must be finite");
    vertices_ = std::move(vertices);
    Invalidate();
}

void MeshCollider::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument(
            "MeshCollider.triangles must hold three indices per triangle, "
            "got " +
            std::to_string(triangles.size()));
    // Points converts the indices to unsigned, where -1 would become 4294967295. The upper bound
    // is not checked here, because the vertices may be set after the triangles.
    for (int i : triangles)
        if (i < 0) throw std::invalid_argument("MeshCollider.triangles: negative index");
    triangles_ = std::move(triangles);
    Invalidate();
}

void MeshCollider::Points(std::vector<Vector3>& points,
                          std::vector<std::uint32_t>& triangles) const {
    if (!mesh_.empty()) {
        ColliderMeshes::Build(mesh_, points, triangles);
        return;
    }
    points = vertices_;
    triangles.assign(triangles_.begin(), triangles_.end());
}

void MeshCollider::FillShape(ColliderDesc& desc, const Vector3& scale, bool onBody) const {
    Points(desc.points, desc.triangles);
    if (desc.points.empty())
        throw std::invalid_argument(
            "MeshCollider has no mesh: set mesh (a built-in name) or "
            "vertices");
    // Scale is applied to the points themselves, so the description holds final sizes. The
    // collider's center is not added here.
    for (Vector3& p : desc.points) p = Vector3::Scale(p, scale);
    // Warns once per collider, as the shape can be filled many times. The flag is mutable because
    // this method is const.
    if (!convex_ && onBody && !warnedHull_) {
        warnedHull_ = true;
        Debug::LogWarning(
            PhysicsSystem::Describe(this) +
            ": a non-convex mesh cannot move with a Rigidbody; using its convex hull");
    }
    // A hull needs points only, so it returns before the triangle checks: vertices without
    // triangles are enough for a convex collider or one on a body.
    if (convex_ || onBody) {
        desc.shape = ColliderShape::ConvexHull;
        desc.triangles.clear();
        return;
    }
    if (desc.triangles.empty())
        throw std::invalid_argument("MeshCollider.triangles: a non-convex mesh needs triangles");
    // With 4 vertices the highest valid index is 3. This has to pass before the indices are used
    // to address the points.
    for (std::uint32_t i : desc.triangles)
        if (i >= desc.points.size())
            throw std::invalid_argument("MeshCollider.triangles: index " + std::to_string(i) +
                                        " is past the " + std::to_string(desc.points.size()) +
                                        " vertices");
    desc.shape = ColliderShape::TriangleMesh;
}

// Computes the box around the scaled points, then shifts it by the scaled center. For x from -1 to
// 3, scale 2 and center 0.5, the points span -2 to 6, which gives half size 4 and middle 2 + 1 =
// 3.
bool MeshCollider::LocalBox(const Vector3& scale, Vector3& center, Vector3& halfSize) const {
    std::vector<Vector3> points;
    std::vector<std::uint32_t> triangles;
    Points(points, triangles);
    if (points.empty()) {
        center = Vector3::Scale(this->center(), scale);
        halfSize = Vector3::zero();
        return false;
    }
    Vector3 lo = Vector3::Scale(points[0], scale), hi = lo;
    for (const Vector3& p : points) {
        // Each point is scaled before comparing, because a negative scale swaps the ends: 1 and 3
        // at scale -1 become -1 and -3, so the low end comes from the 3.
        lo = Vector3::Min(lo, Vector3::Scale(p, scale));
        hi = Vector3::Max(hi, Vector3::Scale(p, scale));
    }
    center = (lo + hi) * 0.5f + Vector3::Scale(this->center(), scale);
    halfSize = (hi - lo) * 0.5f;
    return false;
}

namespace {
Registration<MeshCollider, Collider> meshType("MeshCollider", [](auto& t) {
    using C = MeshCollider;
    t.template Property<bool>(
        "convex", [](const C& c) { return c.convex(); }, [](C& c, bool v) { c.SetConvex(v); });
    t.template Property<std::string>(
        "mesh", [](const C& c) { return c.mesh(); },
        [](C& c, const std::string& v) { c.SetMesh(v); });
    t.template Property<std::vector<Vector3>>(
        "vertices", [](const C& c) { return c.vertices(); },
        [](C& c, const std::vector<Vector3>& v) { c.SetVertices(v); });
    // Vertices and triangles can be set in either order, since their fit is checked only when the
    // shape is filled.
    t.template Property<std::vector<int>>(
        "triangles", [](const C& c) { return c.triangles(); },
        [](C& c, const std::vector<int>& v) { c.SetTriangles(v); });
});
}  // namespace

}  // namespace quill
