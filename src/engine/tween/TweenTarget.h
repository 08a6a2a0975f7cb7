#pragma once
#include <cstddef>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace quill {

// The object a tween drives, given as an object, any of its components (a transform, a UI
// rectangle) or a weak handle to either, so call sites read like the game's own code.
struct TweenTarget {
    TweenTarget(std::nullptr_t) {}
    TweenTarget(GameObject* go) : object(go) {}
    TweenTarget(const Component* c) : object(c ? c->gameObject() : nullptr) {}
    template <class T>
    TweenTarget(const Ref<T>& ref) : TweenTarget(ref.get()) {}

    GameObject* object = nullptr;
};

}  // namespace quill
