#pragma once

#include "engine/physics/Collider.h"

namespace quill {

// A ball of `radius` around `center`; scaled by the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);  // > 0

protected:
    void FillShape(ColliderDesc& desc, const Vector3& scale, bool onBody) const override;
    bool LocalBox(const Vector3& scale, Vector3& center, Vector3& halfSize) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace quill
