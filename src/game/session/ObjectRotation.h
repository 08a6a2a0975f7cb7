#pragma once
#include "engine/scene/Component.h"

namespace quill {

// Spins the object about the chosen local axes at `speed` degrees per second.
class ObjectRotation : public Behaviour {
public:
    float speed = 0;
    bool x = false;
    bool y = false;
    bool z = false;

    void Update() override;
};

}  // namespace quill
