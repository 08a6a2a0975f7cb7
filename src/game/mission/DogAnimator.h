#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Routine.h"

namespace quill {

class Animator;

// The dog's idle variety: while the dog is active, every 5 to 14 whole seconds (drawn anew
// each time) one of the triggers "R1".."R7" is fired at random. Deactivation ends the chain;
// the next activation starts a new one.
class DogAnimator : public Behaviour {
public:
    static constexpr int kMinWait = 5;
    static constexpr int kMaxWait = 14;
    static constexpr int kAnimations = 7;

    Ref<Animator> anim;

    void Awake() override;
    void OnEnable() override;

    Routine RandomAnimation();
};

}  // namespace quill
