/*
 * Turns one finger's position on the pad into a stick value, moves the knob and passes the value
 * to KestroMobileInput. The first finger down owns the stick until it lifts or the component is
 * disabled; other fingers are ignored meanwhile. Press and drag go through Track, and every change
 * of value ends in Apply.
 */
#include "packages/vehicle/KestroJoystick.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "packages/vehicle/KestroMobileInput.h"

namespace quill {

void KestroJoystick::OnPointerDown(const PointerEventData& eventData) {
    if (pointer_ >= 0) return;
    pointer_ = eventData.pointerId;
    Track(eventData);
}

void KestroJoystick::OnDrag(const PointerEventData& eventData) {
    if (eventData.pointerId == pointer_) Track(eventData);
}

void KestroJoystick::OnPointerUp(const PointerEventData& eventData) {
    if (eventData.pointerId != pointer_) return;
    pointer_ = -1;
    Apply({});
}

void KestroJoystick::OnDisable() {
    // Frees the stick for a new finger and zeroes the shared value, which would otherwise stay
    // deflected.
    pointer_ = -1;
    Apply({});
}

void KestroJoystick::Track(const PointerEventData& eventData) {
    auto* pad = GetComponent<RectTransform>();
    if (!pad) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            pad, eventData.position, eventData.pressEventCamera, &local))
        return;
    const Rect r = pad->rect();
    const Vector2 half = r.size() * 0.5f;
    // An empty pad has no scale to divide by; the previous value stays.
    if (half.x <= 0 || half.y <= 0) return;
    const Vector2 c = r.center();
    Vector2 v{(local.x - c.x) / half.x, (local.y - c.y) / half.y};
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    // On a pad 200 wide, a finger 150 right of centre gives 1.5, shortened to 1 with its direction
    // kept.
    if (len > 1) v = v / len;
    if (len < deadZone) v = {};
    Apply(v);
}

void KestroJoystick::Apply(Vector2 v) {
    value_ = v;
    if (RectTransform* h = handle.get()) {
        auto* pad = GetComponent<RectTransform>();
        // Without a pad rectangle the knob sits at its anchor, but the value is still passed on.
        const Vector2 half = pad ? pad->rect().size() * 0.5f : Vector2{};
        h->SetAnchoredPosition({v.x * half.x * handleRange, v.y * half.y * handleRange});
    }
    KestroMobileInput::SetJoystick(v);
}

namespace {
Registration<KestroJoystick, Behaviour> joystickType("KestroJoystick", [](auto& t) {
    t.Field("handle", &KestroJoystick::handle);
    t.Field("handleRange", &KestroJoystick::handleRange);
    t.Field("deadZone", &KestroJoystick::deadZone);
    t.template ReadOnly<Vector2>("value", [](const KestroJoystick& j) { return j.value(); });
});
}  // namespace

}  // namespace quill
