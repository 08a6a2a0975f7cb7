#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace quill {

// A shop button that glows green and back every 0.3 s once it has been active.
class ShopAnimationButton : public Behaviour {
public:
    Ref<RectTransform> rect;  // kept for the scenes; the glow drives the object's own colour

    void OnEnable() override;
};

}  // namespace quill
