/*
 * Checks and stores a box size, then turns it into shape data and bounds for whatever scale it is
 * given. A new size only marks the shape stale; the next rebuild reads it through FillShape.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quill {
namespace {
// Flat boxes (a floor drawn as a zero-height box) still need some thickness in Bullet.
constexpr float kMinThickness = 1e-3f;
}  // namespace

void BoxCollider::SetSize(const Vector3& size) {
    // The test is negated so that NaN, which fails every comparison, is rejected too.
    for (int i = 0; i < 3; ++i)
        if (!(size[i] >= 0) || !std::isfinite(size[i]))
            throw std::invalid_argument("BoxCollider.size must be >= 0 on every axis");
    size_ = size;
    Invalidate();
}

void BoxCollider::FillShape(ColliderDesc& desc, const Vector3& scale, bool) const {
    desc.shape = ColliderShape::Box;
    // A mirrored (negative) scale still gives a positive size. A 10 x 0 x 10 floor at scale 1
    // becomes 10 x 0.001 x 10.
    for (int i = 0; i < 3; ++i)
        desc.size[i] = std::max(std::fabs(size_[i] * scale[i]), kMinThickness);
}

bool BoxCollider::LocalBox(const Vector3& scale, Vector3& center, Vector3& halfSize) const {
    center = Vector3::Scale(this->center(), scale);
    for (int i = 0; i < 3; ++i) halfSize[i] = std::fabs(size_[i] * scale[i]) * 0.5f;
    return false;
}

namespace {
Registration<BoxCollider, Collider> boxType("BoxCollider", [](auto& t) {
    t.template Property<Vector3>(
        "size", [](const BoxCollider& c) { return c.size(); },
        [](BoxCollider& c, const Vector3& v) { c.SetSize(v); });
});
}  // namespace

}  // namespace quill
