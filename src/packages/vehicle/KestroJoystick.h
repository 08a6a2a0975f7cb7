#pragma once
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace quill {

class RectTransform;

// The on-screen driving stick, on its pad image: the finger's offset from the pad's centre,
// over half the pad's size, clamped to the unit disc, is the stick value (x steers, up is gas,
// down is brake, see KestroMobileInput). The knob (`handle`) moves `handleRange` of the way to
// the pad's edge with it; let go, both return to the centre.
class KestroJoystick : public Behaviour,
                       public IPointerDownHandler,
                       public IDragHandler,
                       public IPointerUpHandler {
public:
    Ref<RectTransform> handle;
    float handleRange = 1;
    float deadZone = 0.05f;

    Vector2 value() const { return value_; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnDisable() override;

private:
    void Track(const PointerEventData& eventData);
    void Apply(Vector2 v);

    int pointer_ = -1;
    Vector2 value_;
};

}  // namespace quill
