#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace quill {

// An inspector reference the step cannot do without. Unset is a content fault: the message
// names the component, its object and the field, and the engine's guard logs it.
template <class T>
T* Required(const Component& owner, const Ref<T>& ref, const std::string& field) {
    T* p = ref.get();
    if (!p)
        throw NullReferenceException(owner.typeName() + " on '" + owner.name() + "': " + field +
                                     " is not set");
    return p;
}

}  // namespace quill
