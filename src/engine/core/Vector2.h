/*
 * Provides a two-float value type with the arithmetic, interpolation, angle and clamping helpers
 * built on it. Vectors are passed by value, so the static helpers return new results, while
 * Normalize and the compound operators change the object in place. Lengths all come from
 * sqrMagnitude, which lets comparisons work on squares and leave out the root.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/core/Mathf.h"

namespace quill {

struct Vector2 {
    // Length at or below which normalized() gives zero; operator== uses the same distance, squared
    // to 1e-10.
    static constexpr float kEpsilon = 1e-5f;

    float x = 0.0f;
    float y = 0.0f;

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }

    // Index 0 is x and 1 is y; any other value, negative ones included, throws.
    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Vector2 index out of range");
    }
    // Casting const away reuses the checked accessor; the component is only read and comes back by
    // value.
    float operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Too short to have a direction: zero, never NaN.
    Vector2 normalized() const {
        float m = magnitude();
        return m > kEpsilon ? Vector2{x / m, y / m} : zero();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) {
        return Vector2{a.x - b.x, a.y - b.y}.magnitude();
    }
    // Leaves t unlimited, so it extrapolates: from x = 0 to x = 10, t = 1.5 gives 15.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 to{target.x - current.x, target.y - current.y};
        float sq = to.sqrMagnitude();
        // The zero test keeps the division below from dividing by zero. The sign check is needed
        // because squaring would hide a negative step, which moves away from target. From (0, 0)
        // to (3, 4), a step of 5 returns target and a step of 2.5 gives (1.5, 2).
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        float d = std::sqrt(sq);
        return {current.x + to.x / d * maxDistanceDelta, current.y + to.y / d * maxDistanceDelta};
    }
    // Degrees, in [0, 180].
    static float Angle(Vector2 from, Vector2 to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the cosine just past 1 or -1, where acos would return NaN, hence the
        // clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Positive when to is counter-clockwise from from.
    static float SignedAngle(Vector2 from, Vector2 to) {
        // The 2D cross product supplies the side: from (1, 0) to (0, 1) it is 1, so the result is
        // +90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        // Normalizes only when v is too long: (3, 4) with a limit of 2 becomes (1.2, 1.6).
        if (v.sqrMagnitude() > maxLength * maxLength) {
            Vector2 n = v.normalized();
            return {n.x * maxLength, n.y * maxLength};
        }
        return v;
    }
    // A quarter turn counter-clockwise: (1, 0) becomes (0, 1).
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}
// Approximate: equal when the difference is shorter than 1e-5.
constexpr bool operator==(Vector2 a, Vector2 b) {
    // The tolerance does not chain: a can equal b and b equal c while a differs from c.
    return (a - b).sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

}  // namespace quill
