/*
 * Moves the object along x at constant speed on enable and puts it back on disable.
 */
#include "game/session/Shiner.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace quill {

void Shiner::Awake() {
    // Read once, before any sweep has moved the object, so that each disable restores the same
    // start.
    pos = transform()->localPosition();
}

void Shiner::OnEnable() {
    Tween::MoveLocalX(this, to, time).SetEase(Ease::Linear);
}

void Shiner::OnDisable() {
    Tween::Cancel(gameObject());
    transform()->SetLocalPosition(pos);
}

namespace {
Registration<Shiner, Behaviour> shinerType("Shiner", [](auto& t) {
    t.Field("to", &Shiner::to);
    t.Field("time", &Shiner::time);
    t.Field("pos", &Shiner::pos);
});
}  // namespace

}  // namespace quill
