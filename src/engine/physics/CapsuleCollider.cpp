/*
 * Keeps a capsule's radius, height and axis, and converts them to scaled shape data and to a
 * bounding half-size. Both results come from the same Scaled helper, so shape and bounds agree
 * under uneven scale. Setters throw before storing anything, so a rejected value leaves the old
 * shape in place.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace quill {
namespace {
// Radius scales with the larger of the two cross axes, height with the capsule's own axis.
void Scaled(float radius, float height, int axis, const Vector3& scale, float& r, float& h) {
    // The modulo picks the two axes other than the capsule's own. With radius 0.5, height 2, axis
    // 1 and scale (2, 3, 1), r is 0.5 * max(1, 2) = 1 and h is 2 * 3 = 6.
    r = radius * std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
    h = height * std::fabs(scale[axis]);
}
}  // namespace

void CapsuleCollider::SetRadius(float radius) {
    if (!(radius > 0) || !std::isfinite(radius))
        throw std::invalid_argument("CapsuleCollider.radius must be > 0, got " +
                                    std::to_string(radius));
    radius_ = radius;
    Invalidate();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0) || !std::isfinite(height))
        throw std::invalid_argument("CapsuleCollider.height must be >= 0, got " +
                                    std::to_string(height));
    height_ = height;
    Invalidate();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2)
        throw std::invalid_argument(
            "CapsuleCollider.direction must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(axis));
    direction_ = axis;
    Invalidate();
}

void CapsuleCollider::FillShape(ColliderDesc& desc, const Vector3& scale, bool) const {
    desc.shape = ColliderShape::Capsule;
    desc.direction = direction_;
    Scaled(radius_, height_, direction_, scale, desc.radius, desc.height);
}

bool CapsuleCollider::LocalBox(const Vector3& scale, Vector3& center, Vector3& halfSize) const {
    center = Vector3::Scale(this->center(), scale);
    float r, h;
    Scaled(radius_, height_, direction_, scale, r, h);
    halfSize = {r, r, r};
    // A height below the diameter is a ball, so the radius is the floor here: radius 0.5 with
    // height 0.6 gives 0.5, not 0.3.
    halfSize[direction_] = std::max(r, h * 0.5f);
    return false;
}

namespace {
// Property writes use the setters, so they get the same checks and trigger the same rebuild.
Registration<CapsuleCollider, Collider> capsuleType("CapsuleCollider", [](auto& t) {
    using C = CapsuleCollider;
    t.template Property<float>(
        "radius", [](const C& c) { return c.radius(); }, [](C& c, float v) { c.SetRadius(v); });
    t.template Property<float>(
        "height", [](const C& c) { return c.height(); }, [](C& c, float v) { c.SetHeight(v); });
    t.template Property<int>(
        "direction", [](const C& c) { return c.direction(); },
        [](C& c, int v) { c.SetDirection(v); });
});
}  // namespace

}  // namespace quill
