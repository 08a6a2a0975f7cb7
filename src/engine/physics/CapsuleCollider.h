#pragma once

#include "engine/physics/Collider.h"

namespace quill {

// A capsule around `center`: `height` end to end (caps included) along `direction`
// (0 x, 1 y, 2 z), `radius` across.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);  // > 0
    float height() const { return height_; }
    void SetHeight(float height);  // >= 0; shorter than 2 * radius is a ball
    int direction() const { return direction_; }
    void SetDirection(int axis);  // 0, 1 or 2

protected:
    void FillShape(ColliderDesc& desc, const Vector3& scale, bool onBody) const override;
    bool LocalBox(const Vector3& scale, Vector3& center, Vector3& halfSize) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace quill
