#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// Kept alive across scene loads beside the gateway; it only registers itself. Each new one
// takes over `Instance` (there is no check for an earlier one).
class AdManager : public Behaviour {
public:
    static inline Ref<AdManager> Instance;

    void Awake() override;
};

}  // namespace quill
