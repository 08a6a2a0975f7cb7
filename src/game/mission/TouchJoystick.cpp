/*
 * Turns touches on a pad into two axis values and passes them to a drone's flight controls.
 * Enabling the stick connects its two events to a pair of DroneController methods chosen by the
 * object's name. A press or drag then computes the vector, moves the knob and raises both events,
 * and a release does the same with zero. The touch handlers work on the pad and knob images that
 * Start looks up.
 */
#include "game/mission/TouchJoystick.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "packages/drone/DroneController.h"

namespace quill {

void TouchJoystick::OnEnable() {
    Wire();
}

void TouchJoystick::Wire() {
    // Typed listener ids count down from -1, so 0 can stand for no listener. Both ids are cleared
    // here because the early returns below leave the stick unwired.
    joystickTouchX.RemoveListener(wiredX_);
    joystickTouchY.RemoveListener(wiredY_);
    wiredX_ = wiredY_ = 0;

    // The search runs on each enable, so a helicopter that was replaced while the stick was hidden
    // is picked up.
    GameObject* heli = GameObject::FindWithTag("Heli");
    droneController = heli ? heli->GetComponent<DroneController>() : nullptr;

    using Input = void (DroneController::*)(float);
    Input onX = nullptr, onY = nullptr;
    if (name() == "RightJoystick") {
        onX = &DroneController::Strafe;
        onY = &DroneController::Drive;
    } else if (name() == "LeftJoystick") {
        onX = &DroneController::Turn;
        onY = &DroneController::Lift;
    } else {
        return;
    }
    if (!droneController) {
        Debug::LogWarning("TouchJoystick '" + name() +
                          "': no helicopter (an object tagged \"Heli\" with a DroneController) "
                          "to fly, the stick stays unwired");
        return;
    }
    Ref<DroneController> drone = droneController;
    // The listener holds its own copy of the reference, so a later change to droneController has
    // no effect until the next Wire.
    auto bind = [drone](Input input) { return [drone, input](float v) { ((*drone).*input)(v); }; };
    wiredX_ = joystickTouchX.AddListener(bind(onX));
    wiredY_ = joystickTouchY.AddListener(bind(onY));
}

void TouchJoystick::Start() {
    joystick = GetComponent<Image>();
    if (transform()->childCount() == 0)
        throw std::runtime_error("TouchJoystick '" + name() + "': the pad has no knob child");
    joystickHandle = transform()->GetChild(0)->gameObject()->GetComponent<Image>();
}

void TouchJoystick::OnPointerDown(const PointerEventData& eventData) {
    OnDrag(eventData);
}

void TouchJoystick::OnDrag(const PointerEventData& eventData) {
    RectTransform* pad = joystick->rectTransform();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            pad, eventData.position, eventData.pressEventCamera, &local))
        return;
    Rect r = pad->rect();
    if (r.width <= 0 || r.height <= 0) return;  // a pad with no area has no centre to measure from
    Vector2 u{local.x / r.width, local.y / r.height};
    // With the pivot at the lower left, local (150, 100) on a 200 by 200 pad gives u (0.75, 0.5)
    // and an output of (0.5, 0).
    outputVector = Vector2{2 * u.x - 1, 2 * u.y - 1};
    // A corner touch (1, 1) has length 1.41 and shrinks to about (0.71, 0.71); shorter vectors
    // keep their length, so small pushes stay small.
    if (outputVector.magnitude() > 1) outputVector = outputVector.normalized();
    MoveJoystickHandle(outputVector);
    Publish();
}

void TouchJoystick::OnPointerUp(const PointerEventData&) {
    outputVector = Vector2::zero();
    MoveJoystickHandle(outputVector);
    Publish();
}

void TouchJoystick::MoveJoystickHandle(Vector2 inputVector) {
    Rect r = joystick->rectTransform()->rect();
    // With x = 1 on a pad 180 wide, the knob sits 180 / 4.5 = 40 units from its anchor.
    joystickHandle->rectTransform()->SetAnchoredPosition(
        {inputVector.x * r.width / kHandleRange, inputVector.y * r.height / kHandleRange});
}

void TouchJoystick::Publish() {
    joystickTouchX.Invoke(outputVector.x);
    joystickTouchY.Invoke(outputVector.y);
}

namespace {
Registration<TouchJoystick, Behaviour> touchJoystickType("TouchJoystick", [](auto& t) {
    t.Field("joystickTouchX", &TouchJoystick::joystickTouchX);
    t.Field("joystickTouchY", &TouchJoystick::joystickTouchY);
    t.Field("joystick", &TouchJoystick::joystick);
    t.Field("joystickHandle", &TouchJoystick::joystickHandle);
    t.Field("outputVector", &TouchJoystick::outputVector);
    t.Field("droneController", &TouchJoystick::droneController);
});
}  // namespace

}  // namespace quill
