/*
 * Runs an endless ping-pong scale tween while the object is enabled and undoes it on disable.
 */
#include "game/session/ScaleAnimation.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace quill {

void ScaleAnimation::OnEnable() {
    Tween::Scale(this, {scaleUp, scaleUp, scaleUp}, animTime).SetLoopPingPong();
}

void ScaleAnimation::OnDisable() {
    // Cancelled before the reset, so that the tween cannot overwrite it; the next pulse then
    // starts from 1.
    Tween::Cancel(gameObject());
    transform()->SetLocalScale(Vector3::one());
}

namespace {
Registration<ScaleAnimation, Behaviour> scaleAnimationType("ScaleAnimation", [](auto& t) {
    t.Field("scaleUp", &ScaleAnimation::scaleUp);
    t.Field("animTime", &ScaleAnimation::animTime);
});
}  // namespace

}  // namespace quill
