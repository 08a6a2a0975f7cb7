#pragma once
#include "engine/scene/Component.h"

namespace quill {

// A pulse: the object's scale goes to `scaleFactor` on all axes and back every `time` s while it
// is active, and is 1 again when it is not.
class GScaleAnimation : public Behaviour {
public:
    float scaleFactor = 1.3f;
    float time = 1;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace quill
