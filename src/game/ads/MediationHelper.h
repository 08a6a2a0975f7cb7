#pragma once
#include "engine/scene/Component.h"

namespace quill {

// A developer tool: it destroys its own object as soon as it is created, so nothing placed on
// that object reaches a running game. `ShowMediationDebugger()` opens the mediation service's
// diagnostic screen.
class MediationHelper : public Behaviour {
public:
    void Awake() override;
    void ShowMediationDebugger();
};

}  // namespace quill
