#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace quill {

// An inspector list entry the mission logic needs. A list too short for the mission is a
// content fault: the message names the component, its object, the field and the index, and the
// engine's guard logs it with the call that needed it.
template <class T>
const T& ListEntry(const Component& owner, const std::vector<T>& list, long index,
                   const char* field) {
    if (index < 0 || size_t(index) >= list.size())
        throw std::out_of_range(owner.typeName() + " on '" + owner.name() + "': " + field + "[" +
                                std::to_string(index) + "] is missing (the list holds " +
                                std::to_string(list.size()) + ")");
    return list[size_t(index)];
}

// The entry, which must also be set (a reference to a missing object is the same fault).
template <class T>
auto* SetEntry(const Component& owner, const std::vector<T>& list, long index, const char* field) {
    auto* p = ListEntry(owner, list, index, field).get();
    if (!p)
        throw std::invalid_argument(owner.typeName() + " on '" + owner.name() + "': " + field +
                                    "[" + std::to_string(index) + "] is not set");
    return p;
}

}  // namespace quill
