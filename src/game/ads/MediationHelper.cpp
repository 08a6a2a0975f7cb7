/*
 * Destroys the whole game object on Awake, not just this component; ShowMediationDebugger merely
 * forwards to the shared MediationService and uses no instance state.
 */
#include "game/ads/MediationHelper.h"

#include "engine/scene/World.h"
#include "services/mediation/MediationService.h"

namespace quill {

void MediationHelper::Awake() {
    Destroy(gameObject());
}

void MediationHelper::ShowMediationDebugger() {
    MediationService::Get().ShowMediationDebugger();
}

namespace {
Registration<MediationHelper, Behaviour> mediationHelperType("MediationHelper", [](auto& t) {
    t.Method("ShowMediationDebugger", &MediationHelper::ShowMediationDebugger);
});
}  // namespace

}  // namespace quill
