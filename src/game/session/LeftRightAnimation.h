#pragma once
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// Turns a model left or right with the arrow keys through its animator's booleans "ideal",
// "leftturn" and "rightturn".
class LeftRightAnimation : public Behaviour {
public:
    Ref<Animator> animPlayer;

    void Start() override;
    void Update() override;
};

}  // namespace quill
