#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace quill {

// Removes a stray object: each time this becomes active, one object tagged `gameTag` (if any)
// is destroyed.
class NDestroyMe : public Behaviour {
public:
    std::string gameTag = "Heli";

    void OnEnable() override;
};

}  // namespace quill
