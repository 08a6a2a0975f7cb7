/*
 * A box stored as centre and half-size, with corners and full size computed on request.
 */
#pragma once

#include "engine/core/Vector3.h"

namespace quill {

// A world-space axis-aligned box around a collider: centre and half-size.
struct ColliderBounds {
    Vector3 center{0.0f, 0.0f, 0.0f};
    Vector3 extents{0.0f, 0.0f, 0.0f};

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Points exactly on a face count as inside.
    bool Contains(const Vector3& p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    // Expects lo <= hi on each axis; (0, 0, 0) and (2, 4, 6) give centre and extents (1, 2, 3).
    static ColliderBounds FromMinMax(const Vector3& lo, const Vector3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

}  // namespace quill
