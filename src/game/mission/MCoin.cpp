#include "game/mission/MCoin.h"

#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/session/NAudioManager.h"

namespace quill {

void MCoin::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag("Car")) return;
    // The menus' audio manager, kept from the first scene; a scene run on its own has none.
    if (NAudioManager* audio = NAudioManager::Live()) audio->CoinCollected();
    Destroy(gameObject());
}

namespace {
Registration<MCoin, Behaviour> mCoinType("MCoin", [](auto&) {});
}  // namespace

}  // namespace quill
