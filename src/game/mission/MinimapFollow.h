#pragma once
#include "engine/scene/Component.h"

namespace quill {

// Beside the scene's `Minimap`: when the minimap starts, it follows the object tagged "Truck"
// unless the running mission carries cars (`GameManager.isCarTransportMission`), in which case
// the target set in the scene stays. The collision set-up and `HeliMinimapFollow` retarget it
// later.
class MinimapFollow : public Behaviour {
public:
    void Start() override;
};

}  // namespace quill
