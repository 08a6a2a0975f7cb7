/*
 * Runs a ping-pong opacity tween on the object's own RectTransform while the component is enabled.
 * Awake has to find the rect before OnEnable hands it to the tween.
 */
#include "game/session/BGShineAlpha.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace quill {

void BGShineAlpha::Awake() {
    rect = GetComponent<RectTransform>();
}

void BGShineAlpha::OnEnable() {
    Tween::Alpha(rect, to, time).SetLoopPingPong();
}

void BGShineAlpha::OnDisable() {
    // The tween loops, so it has to be ended here.
    Tween::Cancel(gameObject());
}

namespace {
Registration<BGShineAlpha, Behaviour> shineAlphaType("BGShineAlpha", [](auto& t) {
    t.Field("to", &BGShineAlpha::to);
    t.Field("time", &BGShineAlpha::time);
    t.Field("rect", &BGShineAlpha::rect);
});
}  // namespace

}  // namespace quill
