/*
 * Forwards ShowMediationDebugger to the shared MediationService and registers the method under its
 * own name, keeping no state and acting only when called.
 */
#include "game/ads/MediationDebuggerActive.h"

#include "services/mediation/MediationService.h"

namespace quill {

void MediationDebuggerActive::ShowMediationDebugger() {
    MediationService::Get().ShowMediationDebugger();
}

namespace {
Registration<MediationDebuggerActive, Behaviour> mediationDebuggerActiveType(
    "MediationDebuggerActive", [](auto& t) {
        t.Method("ShowMediationDebugger", &MediationDebuggerActive::ShowMediationDebugger);
    });
}  // namespace

}  // namespace quill
