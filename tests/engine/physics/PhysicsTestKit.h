#pragma once

#include <cmath>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

// Small maths and helpers shared by the physics tests; the engine's own vector maths is not
// assumed here, only the fields.
namespace quill::test {

inline constexpr float kStep = 0.02f;
inline constexpr float kDeg = 57.29578f;

inline Vector3 V(float x, float y, float z) {
    return Vector3{x, y, z};
}
inline Vector3 Add(const Vector3& a, const Vector3& b) {
    return V(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline Vector3 Sub(const Vector3& a, const Vector3& b) {
    return V(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline Vector3 Scale(const Vector3& a, float s) {
    return V(a.x * s, a.y * s, a.z * s);
}
inline float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float Length(const Vector3& a) {
    return std::sqrt(Dot(a, a));
}
inline float Distance(const Vector3& a, const Vector3& b) {
    return Length(Sub(a, b));
}

// Rotation of `angle` degrees about a unit axis.
inline Quaternion AxisAngle(const Vector3& axis, float degrees) {
    const float h = degrees / kDeg * 0.5f;
    const float s = std::sin(h);
    return Quaternion{axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

inline Vector3 Rotate(const Quaternion& q, const Vector3& v) {
    // v + 2w (u x v) + 2 u x (u x v)
    const Vector3 u = V(q.x, q.y, q.z);
    auto cross = [](const Vector3& a, const Vector3& b) {
        return V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    };
    const Vector3 t = Scale(cross(u, v), 2.0f);
    return Add(Add(v, Scale(t, q.w)), cross(u, t));
}

// Heading about +y in degrees: 0 facing +z, positive turning towards +x (right).
inline float Heading(const Quaternion& q) {
    const Vector3 f = Rotate(q, V(0, 0, 1));
    return std::atan2(f.x, f.z) * kDeg;
}

// Roll about the body's own forward axis, degrees.
inline float Roll(const Quaternion& q) {
    const Vector3 right = Rotate(q, V(1, 0, 0));
    return std::asin(std::fmax(-1.0f, std::fmin(1.0f, right.y))) * kDeg;
}

inline float WrapDegrees(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

inline ColliderDesc Box(const Vector3& size, const Vector3& position = V(0, 0, 0)) {
    ColliderDesc d;
    d.shape = ColliderShape::Box;
    d.size = size;
    d.position = position;
    return d;
}

inline ColliderDesc Sphere(float radius, const Vector3& position = V(0, 0, 0)) {
    ColliderDesc d;
    d.shape = ColliderShape::Sphere;
    d.radius = radius;
    d.position = position;
    return d;
}

// A flat static ground whose top face is at y = 0.
inline ColliderId AddGround(PhysicsWorld& world, float size = 2000.0f, int layer = 0) {
    ColliderDesc d = Box(V(size, 2.0f, size), V(0, -1.0f, 0));
    d.layer = layer;
    return world.CreateCollider(d);
}

inline void StepN(PhysicsWorld& world, int steps) {
    for (int i = 0; i < steps; ++i) world.Step(kStep);
}

}  // namespace quill::test
