#pragma once
#include "engine/scene/Component.h"

namespace quill {

// A developer button: opens the mediation service's diagnostic screen.
class MediationDebuggerActive : public Behaviour {
public:
    void ShowMediationDebugger();
};

}  // namespace quill
