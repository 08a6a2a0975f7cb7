/*
 * Provides a four-float value type for homogeneous coordinates, with conversions from and to
 * Vector3. Arithmetic, length, dot product and equality treat w like the other three components,
 * so adding a direction to a point keeps w at 1, while subtracting two points gives w = 0.
 */
#pragma once

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"

namespace quill {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    // w = 1 makes a point, w = 0 a direction.
    static constexpr Vector4 Point(Vector3 p) { return {p.x, p.y, p.z, 1.0f}; }
    static constexpr Vector4 Direction(Vector3 d) { return {d.x, d.y, d.z, 0.0f}; }
    // Drops w without dividing by it, so a projected point needs its own divide first.
    constexpr Vector3 xyz() const { return {x, y, z}; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        float m = magnitude();
        // The length includes w; at 1e-5 or below the result is zero, which avoids dividing by
        // almost nothing.
        return m > 1e-5f ? Vector4{x / m, y / m, z / m, w / m} : zero();
    }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    // Clamps t before blending, w included; LerpUnclamped extrapolates instead.
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(Vector4 v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, Vector4 v) {
    return v * s;
}
constexpr Vector4 operator/(Vector4 v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
constexpr bool operator==(Vector4 a, Vector4 b) {
    // Approximate, within a distance of 1e-5 over all four components, so a point and a direction
    // with the same xyz still differ.
    return (a - b).sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(Vector4 a, Vector4 b) {
    return !(a == b);
}

}  // namespace quill
