#pragma once
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace quill {

// A shine sweeping once along local x to `to` over `time` s each time it becomes active; back
// at its start when it is not.
class Shiner : public Behaviour {
public:
    float to = 1;
    float time = 1;
    Vector3 pos;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace quill
