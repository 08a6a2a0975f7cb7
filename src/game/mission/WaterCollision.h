#pragma once
#include "engine/scene/Component.h"

namespace quill {

// A trigger over water: a collider tagged "Car" entering it opens NGameController's drowned
// dialog.
class WaterCollision : public Behaviour {
public:
    void OnTriggerEnter(Collider* other) override;
};

}  // namespace quill
