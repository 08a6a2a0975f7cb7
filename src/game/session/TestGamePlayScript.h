#pragma once
#include "engine/scene/Component.h"

namespace quill {

// A test button's target: opens "SampleScene" through the scene loader.
class TestGamePlayScript : public Behaviour {
public:
    void LoadSampleScene();
};

}  // namespace quill
