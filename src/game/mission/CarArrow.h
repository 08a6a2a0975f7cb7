#pragma once
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// The 3-D arrow that keeps pointing at the car parking point found when the scene starts.
class CarArrow : public Behaviour {
public:
    Ref<Transform> target;
    Vector3 pos;

    void Start() override;
    void Update() override;
};

}  // namespace quill
