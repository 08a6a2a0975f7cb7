/*
 * Tracks which fingers are on the button and eases a value towards 1 or 0 to match. Pointer events
 * change only the set of fingers; Update moves the value and sends it on each frame. With two
 * fingers down, lifting one keeps the button pressed.
 */
#include "packages/vehicle/KestroTouchButton.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace quill {

void KestroTouchButton::OnPointerDown(const PointerEventData& eventData) {
    pointers_.insert(eventData.pointerId);
}

void KestroTouchButton::OnPointerUp(const PointerEventData& eventData) {
    pointers_.erase(eventData.pointerId);
}

void KestroTouchButton::Update() {
    const float target = pressed() ? 1.0f : 0.0f;
    // A full press takes 0.2 s at sensitivity 5, and a full release 0.1 s at gravity 10.
    const float rate = pressed() ? sensitivity : gravity;
    // Unscaled: the controls answer the finger even while a dialog slows the game.
    value_ =
        rate <= 0 ? target : Mathf::MoveTowards(value_, target, rate * Time::unscaledDeltaTime);
    KestroMobileInput::SetButton(button, value_);
}

void KestroTouchButton::OnDisable() {
    // Fingers still down are forgotten, so the button comes back released.
    pointers_.clear();
    value_ = 0;
    KestroMobileInput::SetButton(button, 0);
}

namespace {
Registration<KestroTouchButton, Behaviour> touchButtonType("KestroTouchButton", [](auto& t) {
    t.Field("button", &KestroTouchButton::button, {"Gas", "Brake", "Handbrake", "Left", "Right"});
    t.Field("sensitivity", &KestroTouchButton::sensitivity);
    t.Field("gravity", &KestroTouchButton::gravity);
    t.template ReadOnly<bool>("pressed", [](const KestroTouchButton& b) { return b.pressed(); });
    t.template ReadOnly<float>("value", [](const KestroTouchButton& b) { return b.value(); });
});
}  // namespace

}  // namespace quill
