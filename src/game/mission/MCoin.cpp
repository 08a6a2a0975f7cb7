#include "game/mission/MCoin.h"

#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/mission/LateBinding.h"

namespace quill {

void MCoin::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag("Car")) return;
    // The menus' audio manager, kept from the first scene; a scene run on its own has none.
    if (Component* audio = LateBinding::Instance("NAudioManager"))
        LateBinding::Call(*audio, "CoinCollected", {});
    Destroy(gameObject());
}

namespace {
Registration<MCoin, Behaviour> mCoinType("MCoin", [](auto&) {});
}  // namespace

}  // namespace quill
