#pragma once
#include "engine/scene/Component.h"

namespace quill {

// A pulse: the object's scale goes to `scaleUp` on all axes and back every `animTime` s while it
// is active, and is 1 again when it is not.
class ScaleAnimation : public Behaviour {
public:
    float scaleUp = 1.3f;
    float animTime = 0.3f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace quill
