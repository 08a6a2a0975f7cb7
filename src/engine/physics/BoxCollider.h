#pragma once

#include "engine/physics/Collider.h"

namespace quill {

// A box of `size` (full extents, object space) around `center`.
class BoxCollider final : public Collider {
public:
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size);  // >= 0 on every axis

protected:
    void FillShape(ColliderDesc& desc, const Vector3& scale, bool onBody) const override;
    bool LocalBox(const Vector3& scale, Vector3& center, Vector3& halfSize) const override;

private:
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace quill
