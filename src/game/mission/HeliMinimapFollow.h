#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class DroneController;

// On a helicopter beside its `DroneController`: each time the controller becomes active the
// minimap follows the helicopter, except in mission 4 of the "Sports" mode, where it keeps
// what it followed before.
class HeliMinimapFollow : public Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    // The rule, run on the controller's `activated`.
    void FollowHeli();

private:
    Ref<DroneController> drone_;
    int listener_ = 0;
};

}  // namespace quill
