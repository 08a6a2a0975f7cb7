/*
 * Stores a box as centre and half-size and works out its corners on demand; growing or
 * transforming it goes through FromMinMax, which turns two corners back into that form.
 */
#pragma once
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"

namespace quill {

// An axis-aligned box: centre and half-size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 min, Vector3 max) {
        return Bounds((min + max) * 0.5f, max - min);
    }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    void Encapsulate(Vector3 p) {
        *this = FromMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
    }
    // The box around this one after `m` moves, turns and scales it.
    Bounds Transformed(const Matrix4x4& m) const {
        Vector3 first = m.MultiplyPoint3x4(center - extents);
        // Starts as a zero-size box on a real transformed corner, so the result never takes in a
        // point outside the turned box.
        Bounds out(first, Vector3::zero());
        for (int i = 1; i < 8; ++i) {
            // Bits 0, 1 and 2 of i pick the sign on x, y and z: i = 5 gives (+x, -y, +z). Corner
            // 0, all minus, already seeded the box.
            Vector3 corner{i & 1 ? extents.x : -extents.x, i & 2 ? extents.y : -extents.y,
                           i & 4 ? extents.z : -extents.z};
            out.Encapsulate(m.MultiplyPoint3x4(center + corner));
        }
        return out;
    }
};

}  // namespace quill
