/*
 * Plays random idle animations through a coroutine that waits, fires one trigger and starts itself
 * again. Awake looks up the Animator and OnEnable starts the chain.
 */
#include "game/mission/DogAnimator.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace quill {

void DogAnimator::Awake() {
    anim = GetComponent<Animator>();
}

void DogAnimator::OnEnable() {
    StartCoroutine("RandomAnimation");
}

Routine DogAnimator::RandomAnimation() {
    // The integer range leaves out its upper bound, so the + 1 lets 14 be drawn; the trigger
    // number below reaches 7 the same way.
    co_await WaitForSeconds(Random::Range(kMinWait, kMaxWait + 1));
    if (Animator* a = anim.get())
        a->SetTrigger("R" + std::to_string(Random::Range(1, kAnimations + 1)));
    StartCoroutine("RandomAnimation");
}

namespace {
Registration<DogAnimator, Behaviour> dogAnimatorType("DogAnimator", [](auto& t) {
    t.Field("anim", &DogAnimator::anim);
    t.Method("RandomAnimation", &DogAnimator::RandomAnimation);
});
}  // namespace

}  // namespace quill
