/*
 * Turns collider descriptions into Bullet shapes and works out the mass properties of a body made
 * of several. Build checks the fields each shape uses and throws a PhysicsError naming the bad
 * one. LocalTransform places a shape on its body, and Volume supplies the weights by which
 * Centroid and Inertia share out mass between parts. Inertia's com must be in the same frame as
 * the parts' local transforms.
 */
#include "engine/physics/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsError.h"

namespace quill {
namespace {

constexpr float kShapePi = 3.14159265358979f;
// Bullet inflates hulls by their margin; keep it small so hulls stay close to their points.
constexpr float kHullMargin = 0.01f;

// The message names the field, as in "collider: ColliderDesc.radius must be > 0".
void Require(bool ok, const char* field, const std::string& why) {
    if (!ok) throw PhysicsError(std::string("collider: ColliderDesc.") + field + " " + why);
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// height counts both round caps, while Bullet wants only the straight part between them. Height 2
// with radius 0.5 gives 1; height 0.6 gives 0, a ball, instead of a negative length.
float CapsuleCylinder(const ColliderDesc& d) {
    return std::max(0.0f, d.height - 2.0f * d.radius);
}

}  // namespace

ShapeBuilder::Built ShapeBuilder::Build(const ColliderDesc& d) {
    Require(Finite(d.position) && Finite(d.center), "position/center", "must be finite");
    Require(d.layer >= -1 && d.layer < 32, "layer", "must be -1 or 0..31");
    Built out;
    switch (d.shape) {
        case ColliderShape::Box:
            // Conditions state what must hold, so a NaN size fails them as well.
            Require(d.size.x > 0 && d.size.y > 0 && d.size.z > 0, "size",
                    "must be > 0 on every axis");
            // btBoxShape takes half extents: size (2, 4, 6) becomes (1, 2, 3).
            out.shape = std::make_unique<btBoxShape>(ToBt(d.size) * 0.5f);
            break;
        case ColliderShape::Sphere:
            Require(d.radius > 0, "radius", "must be > 0");
            out.shape = std::make_unique<btSphereShape>(d.radius);
            break;
        case ColliderShape::Capsule: {
            Require(d.radius > 0, "radius", "must be > 0");
            Require(d.height >= 0, "height", "must be >= 0");
            Require(d.direction >= 0 && d.direction <= 2, "direction", "must be 0, 1 or 2");
            const float cylinder = CapsuleCylinder(d);
            if (d.direction == 0) {
                out.shape = std::make_unique<btCapsuleShapeX>(d.radius, cylinder);
            } else if (d.direction == 1) {
                // Bullet's plain capsule stands along Y; X and Z have classes of their own.
                out.shape = std::make_unique<btCapsuleShape>(d.radius, cylinder);
            } else {
                out.shape = std::make_unique<btCapsuleShapeZ>(d.radius, cylinder);
            }
            break;
        }
        case ColliderShape::ConvexHull: {
            Require(d.points.size() >= 4, "points", "needs at least 4 points for a hull");
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vector3& p : d.points) {
                Require(Finite(p), "points", "must be finite");
                hull->addPoint(ToBt(p), false);
            }
            // addPoint was told not to update the bounds for each point, so they must be computed
            // once here before the hull is used.
            hull->recalcLocalAabb();
            hull->setMargin(kHullMargin);
            out.shape = std::move(hull);
            break;
        }
        case ColliderShape::TriangleMesh: {
            Require(!d.isTrigger, "isTrigger", "cannot be set on a triangle mesh (use a hull)");
            Require(!d.triangles.empty() && d.triangles.size() % 3 == 0, "triangles",
                    "must hold three indices per triangle");
            auto mesh = std::make_unique<btTriangleMesh>();
            for (std::size_t i = 0; i < d.triangles.size(); i += 3) {
                for (int k = 0; k < 3; ++k) {
                    // Checked before the index is used as a subscript below: with 4 points, 3 is
                    // the last one accepted.
                    Require(d.triangles[i + k] < d.points.size(), "triangles",
                            "index " + std::to_string(d.triangles[i + k]) + " is past the " +
                                std::to_string(d.points.size()) + " points");
                }
                mesh->addTriangle(ToBt(d.points[d.triangles[i]]),
                                  ToBt(d.points[d.triangles[i + 1]]),
                                  ToBt(d.points[d.triangles[i + 2]]));
            }
            // The shape keeps a pointer to the triangle data and does not own it, so out.mesh must
            // outlive out.shape. Moving the smart pointer afterwards leaves the mesh at the same
            // address.
            out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            out.mesh = std::move(mesh);
            break;
        }
    }
    return out;
}

btTransform ShapeBuilder::LocalTransform(const ColliderDesc& d) {
    const btTransform frame = ToBt(d.position, d.rotation);
    // The centre offset is applied first, in the collider's own rotated frame. With position (1,
    // 0, 0), a half turn about Z and centre (2, 0, 0), the origin lands at (-1, 0, 0).
    return frame * btTransform(btQuaternion::getIdentity(), ToBt(d.center));
}

float ShapeBuilder::Volume(const ColliderDesc& d) {
    switch (d.shape) {
        case ColliderShape::Box:
            return d.size.x * d.size.y * d.size.z;
        case ColliderShape::Sphere:
            return 4.0f / 3.0f * kShapePi * d.radius * d.radius * d.radius;
        case ColliderShape::Capsule:
            // The two caps together make one full ball, added to the cylinder between them.
            return kShapePi * d.radius * d.radius * CapsuleCylinder(d) +
                   4.0f / 3.0f * kShapePi * d.radius * d.radius * d.radius;
        case ColliderShape::ConvexHull: {
            // The bounding box: good enough to share mass between colliders.
            btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            // The corners start inside out, so the first point sets both.
            btVector3 hi = -lo;
            for (const Vector3& p : d.points) {
                lo.setMin(ToBt(p));
                hi.setMax(ToBt(p));
            }
            const btVector3 e = hi - lo;
            return e.x() * e.y() * e.z();
        }
        case ColliderShape::TriangleMesh:
            // A mesh is treated as a surface without volume, so it adds no weight to the centroid.
            return 0.0f;
    }
    return 0.0f;
}

// Mean of the part origins weighted by volume: volume 1 at x = 0 and volume 3 at x = 4 give 12 / 4
// = 3.
btVector3 ShapeBuilder::Centroid(const std::vector<Part>& parts) {
    btVector3 sum(0, 0, 0);
    float volume = 0;
    for (const Part& p : parts) {
        sum += p.local.getOrigin() * p.volume;
        volume += p.volume;
    }
    // No parts, or only meshes: use the body's origin instead of dividing by zero.
    if (volume <= 0) return btVector3(0, 0, 0);
    return sum / volume;
}

btVector3 ShapeBuilder::Inertia(const std::vector<Part>& parts, float mass, const btVector3& com) {
    if (parts.empty() || mass <= 0) {
        // No shape to go by: a solid ball of radius 0.5.
        const float i = 0.4f * std::max(mass, 0.0f) * 0.25f;
        // Two fifths of mass times radius squared: mass 1 gives 0.1 on each axis.
        return btVector3(i, i, i);
    }
    float volume = 0;
    for (const Part& p : parts) volume += p.volume;
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const Part& p : parts) {
        // Mass 10 over volumes 1 and 4 is split 2 and 8. If no part has volume, each gets an equal
        // share.
        const float m = volume > 0 ? mass * p.volume / volume : mass / parts.size();
        btVector3 local(0, 0, 0);
        p.shape->calculateLocalInertia(m, local);
        const btMatrix3x3& r = p.local.getBasis();
        // Turns the moments from the part's own axes into the body's, as R * diag(local) * R
        // transposed.
        btMatrix3x3 rotated = r.scaled(local) * r.transpose();
        const btVector3 d = p.local.getOrigin() - com;
        const float dd = d.dot(d);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // Parallel axis theorem, moving the moments from the part's origin to com: mass 2
                // at offset (3, 0, 0) adds nothing about X and 18 about Y and Z.
                rotated[i][j] += m * ((i == j ? dd : 0.0f) - d[i] * d[j]);
            }
        }
        for (int i = 0; i < 3; ++i) tensor[i] += rotated[i];
    }
    // Bullet takes a zero moment to mean an axis that cannot turn, so each is kept above zero;
    // mass 10 gives a floor of 0.001. Only the diagonal is returned.
    const float floor = 1e-4f * mass;
    return btVector3(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor),
                     std::max(tensor[2][2], floor));
}

}  // namespace quill
