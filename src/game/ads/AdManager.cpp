/*
 * Overwrites `Instance` on waking, then marks the whole object, not just this component, to
 * outlive scene loads.
 */
#include "game/ads/AdManager.h"

#include "engine/scene/World.h"

namespace quill {

void AdManager::Awake() {
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

namespace {
Registration<AdManager, Behaviour> adManagerType("AdManager", [](auto& t) {
    t.StaticField("Instance", &AdManager::Instance);
});
}  // namespace

}  // namespace quill
