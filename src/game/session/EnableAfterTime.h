#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// Shows `obj` 3 s after this object becomes active.
class EnableAfterTime : public Behaviour {
public:
    Ref<GameObject> obj;

    void OnEnable() override;
    void ActivateAfterTime();
};

}  // namespace quill
