/*
 * Supplies a ball collider's shape and bounds from one stored radius. FillShape and LocalBox both
 * multiply it by LargestAxis, so the two agree, and the registered property writes through
 * SetRadius and its check.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace quill {
namespace {
float LargestAxis(const Vector3& s) {
    // Absolute values let a mirrored scale work: (1, -3, 2) gives 3, so a radius of 0.5 becomes
    // 1.5.
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}
}  // namespace

void SphereCollider::SetRadius(float radius) {
    // The negated test also rejects NaN.
    if (!(radius > 0) || !std::isfinite(radius))
        throw std::invalid_argument("SphereCollider.radius must be > 0, got " +
                                    std::to_string(radius));
    radius_ = radius;
    Invalidate();
}

void SphereCollider::FillShape(ColliderDesc& desc, const Vector3& scale, bool) const {
    desc.shape = ColliderShape::Sphere;
    desc.radius = radius_ * LargestAxis(scale);
}

bool SphereCollider::LocalBox(const Vector3& scale, Vector3& center, Vector3& halfSize) const {
    center = Vector3::Scale(this->center(), scale);
    const float r = radius_ * LargestAxis(scale);
    halfSize = {r, r, r};
    return true;
}

namespace {
Registration<SphereCollider, Collider> sphereType("SphereCollider", [](auto& t) {
    t.template Property<float>(
        "radius", [](const SphereCollider& c) { return c.radius(); },
        [](SphereCollider& c, float v) { c.SetRadius(v); });
});
}  // namespace

}  // namespace quill
