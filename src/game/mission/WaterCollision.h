#pragma once
#include "engine/scene/Component.h"

namespace quill {

// A trigger over water: a collider tagged "Car", or one of the vehicle the player controls now
// (with what is coupled to it), entering it opens NGameController's drowned dialog.
class WaterCollision : public Behaviour {
public:
    void OnTriggerEnter(Collider* other) override;
};

}  // namespace quill
