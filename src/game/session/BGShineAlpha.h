#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace quill {

// A shine that pulses its opacity to `to` and back every `time` s while active.
class BGShineAlpha : public Behaviour {
public:
    float to = 0;
    float time = 0;
    Ref<RectTransform> rect;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace quill
