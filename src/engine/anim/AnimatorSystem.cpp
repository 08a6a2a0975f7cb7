/*
 * Keeps the enabled animators and steps each one with its scaled frame time when the Animators
 * phase runs. Remove only blanks an entry, since it may be called while Step walks the list, and
 * Step erases the blanks after its loop.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace quill {

AnimatorSystem& AnimatorSystem::Get() {
    // Never destroyed: animators may still be torn down by the world at exit.
    static AnimatorSystem* system = new AnimatorSystem();
    return *system;
}

AnimatorSystem::AnimatorSystem() {
    World::Get().AddHook(World::Phase::Animators, [this] { Step(); });
}

void AnimatorSystem::Add(Animator* animator) {
    animators_.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    for (auto& a : animators_)
        if (a == animator) {
            // Erasing here would shift later entries under Step's index and make it skip one.
            a = nullptr;
            ++holes_;
        }
}

void AnimatorSystem::Step() {
    // Animators enabled during this pass start next frame.
    const size_t n = animators_.size();
    // Goes by index because Add may reallocate the vector during the pass, which would invalidate
    // iterators.
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        const float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime
                                                                           : Time::deltaTime;
        World::Guarded([&] { a->Step(dt * a->speed); },
                       [&] { return "Animator on '" + a->name() + "'"; });
    }
    if (holes_ > 0) {
        std::erase(animators_, nullptr);
        holes_ = 0;
    }
}

}  // namespace quill
