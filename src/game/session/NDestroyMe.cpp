/*
 * Destroys one object found by tag on each activation; further objects with that tag are left for
 * later activations.
 */
#include "game/session/NDestroyMe.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace quill {

void NDestroyMe::OnEnable() {
    if (GameObject* stray = GameObject::FindWithTag(gameTag)) Destroy(stray);
}

namespace {
Registration<NDestroyMe, Behaviour> destroyMeType("NDestroyMe", [](auto& t) {
    t.Field("gameTag", &NDestroyMe::gameTag);
});
}  // namespace

}  // namespace quill
