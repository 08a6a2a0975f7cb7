/*
 * Builds, combines, inverts and applies 4x4 transforms for placing objects and projecting them.
 * TRS is the base for the placement matrices: Translate, Rotate, Scale and LookAt all go through
 * it. Perspective and Ortho fill in their own terms instead. Products apply the right-hand matrix
 * first, so projection * view * model takes a point from object space to clip space. Results are
 * returned as new matrices; SetColumn and the writable element access change one in place.
 */
#pragma once

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace quill {

// Column-major 4x4 (m[col * 4 + row]), acting on column vectors: M * v. The layout is what
// OpenGL's glUniformMatrix4fv expects with transpose = false.
struct Matrix4x4 {
    // The initialiser makes a new matrix all zeros, not identity. Perspective and TRS start from
    // that and write only the entries they need.
    float m[16] = {};

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    // Takes row before column although storage runs down the columns: (2, 3) is m[14], the z of
    // the translation. Indices are not checked and must be 0..3.
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr const float* data() const { return m; }

    constexpr Vector4 GetColumn(int c) const {
        return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]};
    }
    // A row's elements lie four apart in the array, unlike a column's, which are adjacent.
    constexpr Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    constexpr void SetColumn(int c, Vector4 v) {
        m[c * 4] = v.x;
        m[c * 4 + 1] = v.y;
        m[c * 4 + 2] = v.z;
        m[c * 4 + 3] = v.w;
    }
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // Scale first, then rotate, then translate.
    static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v) { return TRS(v, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 Rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }
    static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }

    // OpenGL-style clip matrix for a view space looking down -z; depth maps to [-1, 1].
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // Object-to-world matrix placing an object at from with its +z toward to (not a view
    // matrix). A camera's view is Scale({1, 1, -1}) * LookAt(...).inverse(), which turns the
    // left-handed world into the -z view space Perspective expects.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);

    // Zero matrix when singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    // Full projective transform, divides by w.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine only: ignores the bottom row; the fast path for TRS matrices.
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction: no translation.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        // Scale still applies, so a unit direction may come back with another length; normalise it
        // if unit length matters.
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);
// Element-wise within 1e-5.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

// Definitions, kept apart from the declarations above.

inline Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
    // Each column is where one scaled object axis lands after the rotation. With scale (2, 1, 1)
    // and a 90 degree yaw, the x axis becomes (2, 0, 0) and then about (0, 0, -2).
    Vector3 cx = rot * Vector3{scale.x, 0.0f, 0.0f};
    Vector3 cy = rot * Vector3{0.0f, scale.y, 0.0f};
    Vector3 cz = rot * Vector3{0.0f, 0.0f, scale.z};
    Matrix4x4 r;
    r.SetColumn(0, Vector4::Direction(cx));
    r.SetColumn(1, Vector4::Direction(cy));
    r.SetColumn(2, Vector4::Direction(cz));
    r.SetColumn(3, Vector4::Point(pos));
    return r;
}

inline Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    // Half the field of view sets the vertical scale: 90 degrees gives tan(45) = 1, so a point as
    // high as it is far away lands on the top edge. Dividing by aspect below narrows x to suit a
    // wide view.
    float cot = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 r;
    r(0, 0) = cot / aspect;
    r(1, 1) = cot;
    // These two terms send the near plane to -1 and the far plane to 1 after the divide by w. With
    // zNear 1 and zFar 3 they are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3. The
    // planes must differ, or depth is zero.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = 2.0f * zFar * zNear / depth;
    // Makes w equal to -z, the distance in front of the camera, so the later divide shrinks far
    // things.
    r(3, 2) = -1.0f;
    return r;
}

inline Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                                  float zFar) {
    Matrix4x4 r = identity();
    // Each axis is scaled to a width of 2 and then shifted to centre on 0. With left 0 and right
    // 4, x becomes 0.5x - 1, so the edges land on -1 and 1. Opposite planes must not coincide. The
    // bottom row stays that of identity, so w is unchanged.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

inline Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    // When from equals to there is no direction, LookRotation returns identity, and the result
    // only translates.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

inline float Matrix4x4::determinant() const {
    const Matrix4x4& a = *this;
    // s0..s5 are the 2x2 minors of rows 0 and 1, c0..c5 those of rows 2 and 3. Each product pairs
    // minors whose columns are complementary, such as s0 (columns 0, 1) with c5 (columns 2, 3). A
    // diagonal of 2, 3, 4, 1 gives s0 = 6, c5 = 4 and a determinant of 24.
    float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

inline Matrix4x4 Matrix4x4::inverse() const {
    // Laplace expansion by 2x2 minors of the top and bottom row pairs.
    const Matrix4x4& a = *this;
    float s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    float s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    float s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    float s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    float s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    float s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    float c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    float c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    float c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    float c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    float c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    float c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Must come before the division. Only an exact zero or a non-finite determinant is turned
    // away; a merely tiny one goes on and gives very large entries.
    if (det == 0.0f || !std::isfinite(det)) return zero();
    float inv = 1.0f / det;
    Matrix4x4 r;
    // Each entry is a signed cofactor with row and column swapped, times inv. Columns 0 and 1 use
    // the c minors, columns 2 and 3 the s minors. For the diagonal 2, 3, 4, 1 this one is 3 * 4 /
    // 24 = 0.5.
    r(0, 0) = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * inv;
    r(0, 1) = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * inv;
    r(0, 2) = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * inv;
    r(0, 3) = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * inv;
    r(1, 0) = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * inv;
    r(1, 1) = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * inv;
    r(1, 2) = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * inv;
    r(1, 3) = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * inv;
    r(2, 0) = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * inv;
    r(2, 1) = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * inv;
    r(2, 2) = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * inv;
    r(2, 3) = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * inv;
    r(3, 0) = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * inv;
    r(3, 1) = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * inv;
    r(3, 2) = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * inv;
    r(3, 3) = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * inv;
    return r;
}

inline Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

inline Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 v = *this * Vector4::Point(p);
    // A w of zero has no finite point, so the result is the zero vector instead of infinities.
    // Otherwise (4, 6, 8) with w = 2 becomes (2, 3, 4).
    float w = v.w != 0.0f ? 1.0f / v.w : 0.0f;
    return {v.x * w, v.y * w, v.z * w};
}

inline Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Collecting into a separate matrix keeps the inputs intact, so m = m * n works.
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, col);
            r(row, col) = s;
        }
    return r;
}

inline Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

inline bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    // The tolerance is absolute, not relative. Around 1000, neighbouring floats are about 6e-5
    // apart, so translations that large must match exactly.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > 1e-5f) return false;
    return true;
}

}  // namespace quill
