/*
 * Pulses the object's scale with a looping tween between OnEnable and OnDisable.
 */
#include "game/session/GScaleAnimation.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace quill {

void GScaleAnimation::OnEnable() {
    Tween::Scale(this, {scaleFactor, scaleFactor, scaleFactor}, time).SetLoopPingPong();
}

void GScaleAnimation::OnDisable() {
    Tween::Cancel(gameObject());
    // Cancelling stops the tween wherever it is, say at 1.15; without this reset the next pulse
    // would start from that size.
    transform()->SetLocalScale(Vector3::one());
}

namespace {
Registration<GScaleAnimation, Behaviour> gScaleAnimationType("GScaleAnimation", [](auto& t) {
    t.Field("scaleFactor", &GScaleAnimation::scaleFactor);
    t.Field("time", &GScaleAnimation::time);
});
}  // namespace

}  // namespace quill
