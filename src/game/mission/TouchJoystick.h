#pragma once
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "game/mission/TypedEvent.h"

namespace quill {

class DroneController;
class Image;

// An on-screen thumb stick for the helicopter. A touch on the pad gives a value in the unit
// circle (the pad's centre is 0, its edges 1 with the pivot at its lower-left corner), moves
// the knob to match and raises the x and y values as two events. The stick named
// "RightJoystick" flies strafe (x) and drive (y), "LeftJoystick" turn (x) and lift (y).
class TouchJoystick : public Behaviour,
                      public IPointerDownHandler,
                      public IDragHandler,
                      public IPointerUpHandler {
public:
    using StandardEvent = TypedEvent<>;
    using ValueEvent = TypedEvent<float>;
    using Vector2Event = TypedEvent<Vector2>;

    // The knob travels at most the pad's size divided by this from its rest position.
    static constexpr float kHandleRange = 4.5f;

    ValueEvent joystickTouchX;
    ValueEvent joystickTouchY;
    Ref<Image> joystick;        // the pad (own image)
    Ref<Image> joystickHandle;  // the knob (image on the pad's first child)
    Vector2 outputVector;
    Ref<DroneController> droneController;

    void MoveJoystickHandle(Vector2 inputVector);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

    void OnEnable() override;
    void Start() override;

private:
    void Wire();
    void Publish();

    // Listener ids of the current wiring, so a stick shown again is wired once, not twice.
    int wiredX_ = 0;
    int wiredY_ = 0;
};

}  // namespace quill
