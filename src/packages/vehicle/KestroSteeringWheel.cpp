/*
 * Pointer events and the per-frame update both work on one stored angle, which Apply shows as the
 * image's rotation and publishes as the steer. A press picks one of two modes, sweeping round the
 * centre or sliding from the hub, and drags follow that mode until release. With no finger down,
 * Update eases the angle back to zero.
 */
#include "packages/vehicle/KestroSteeringWheel.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "packages/vehicle/KestroMobileInput.h"

namespace quill {

// Half of the maximum gives half steer: 135 of 270 degrees is 0.5. A maximum of zero or less gives
// 0 instead of a division by zero.
float KestroSteeringWheel::steer() const {
    return maximumSteeringAngle > 0 ? Mathf::Clamp(angle_ / maximumSteeringAngle, -1.0f, 1.0f)
                                    : 0.0f;
}

Vector2 KestroSteeringWheel::Centre() const {
    if (auto* rt = GetComponent<RectTransform>()) {
        const Rect r = rt->GetWorldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    const Vector3 p = transform()->position();
    return {p.x, p.y};
}

// On false, `degrees` is left untouched, so callers must not use it.
bool KestroSteeringWheel::FingerAngle(Vector2 screen, float& degrees) const {
    const Vector2 d = screen - Centre();
    if (d.magnitude() < deadRadius) return false;
    degrees = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    return true;
}

void KestroSteeringWheel::OnPointerDown(const PointerEventData& eventData) {
    if (held()) return;  // one finger steers
    pointer_ = eventData.pointerId;
    hasFinger_ = FingerAngle(eventData.position, lastFinger_);
    onHub_ = !hasFinger_;
    hubX_ = eventData.position.x;
}

void KestroSteeringWheel::OnDrag(const PointerEventData& eventData) {
    if (eventData.pointerId != pointer_) return;
    if (onHub_) {
        // Half the wheel's width to one side is a full turn that way.
        const auto* rt = GetComponent<RectTransform>();
        const float half = rt ? rt->GetWorldRect().width * 0.5f : 0;
        // The angle is set from the distance to the press point, not added up: on a 200 pixel
        // wheel, 50 pixels right gives 0.5 * 270 = 135 degrees.
        if (half > 0)
            angle_ = Mathf::Clamp((eventData.position.x - hubX_) / half, -1.0f, 1.0f) *
                     maximumSteeringAngle;
        Apply();
        return;
    }
    float now = 0;
    // Crossing the hub keeps the last good angle, so the sweep resumes from there.
    if (!FingerAngle(eventData.position, now)) return;
    // DeltaAngle takes the short way round: from 170 to -170 is 20 degrees, not -340.
    if (hasFinger_) {
        // Counter-clockwise on screen is a positive atan2 change; the wheel counts clockwise.
        angle_ -= Mathf::DeltaAngle(lastFinger_, now);
        angle_ = Mathf::Clamp(angle_, -maximumSteeringAngle, maximumSteeringAngle);
    }
    lastFinger_ = now;
    hasFinger_ = true;
    Apply();
}

void KestroSteeringWheel::OnPointerUp(const PointerEventData& eventData) {
    if (eventData.pointerId != pointer_) return;
    pointer_ = -1;
    hasFinger_ = false;
    onHub_ = false;
}

void KestroSteeringWheel::Update() {
    // Unscaled time lets the wheel return while the game's time is slowed or stopped.
    if (!held()) angle_ = Mathf::MoveTowards(angle_, 0, returnSpeed * Time::unscaledDeltaTime);
    Apply();
}

// Centres at once and publishes zero steer, since Update no longer runs to ease it back.
void KestroSteeringWheel::OnDisable() {
    pointer_ = -1;
    hasFinger_ = false;
    angle_ = 0;
    Apply();
}

void KestroSteeringWheel::Apply() {
    // UI z points into the screen, so a clockwise turn is a negative angle about it.
    transform()->SetLocalRotation(Quaternion::Euler(0, 0, -angle_));
    KestroMobileInput::SetSteeringWheel(steer());
}

namespace {
Registration<KestroSteeringWheel, Behaviour> steeringWheelType("KestroSteeringWheel", [](auto& t) {
    t.Field("maximumSteeringAngle", &KestroSteeringWheel::maximumSteeringAngle);
    t.Field("returnSpeed", &KestroSteeringWheel::returnSpeed);
    t.Field("deadRadius", &KestroSteeringWheel::deadRadius);
    t.template ReadOnly<float>("angle", [](const KestroSteeringWheel& w) { return w.angle(); });
    t.template ReadOnly<float>("steer", [](const KestroSteeringWheel& w) { return w.steer(); });
});
}  // namespace

}  // namespace quill
