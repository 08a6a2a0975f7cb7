#pragma once
#include "engine/scene/Component.h"

namespace quill {

// A collectible coin of a challenge (on an object with a trigger collider): a car driving
// through it plays the coin sound and takes it. It pays nothing; it is there to be collected.
class MCoin : public Behaviour {
public:
    void OnTriggerEnter(Collider* other) override;
};

}  // namespace quill
