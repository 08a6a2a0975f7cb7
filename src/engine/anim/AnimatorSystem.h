#pragma once
#include <cstddef>
#include <vector>

namespace quill {

class Animator;

// Steps every enabled animator once per frame in the Animators phase, in the order they
// became enabled.
class AnimatorSystem {
public:
    static AnimatorSystem& Get();
    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t count() const { return animators_.size() - holes_; }

private:
    AnimatorSystem();
    void Step();

    std::vector<Animator*> animators_;  // nullptr = removed while stepping
    size_t holes_ = 0;
};

}  // namespace quill
