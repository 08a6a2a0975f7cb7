#pragma once

#include <cstdint>

#include "engine/scene/Transform.h"

namespace quill {

// Whether `t`'s local pose and parent are as they were when `stamp` (a
// Transform::changeCount()) was taken. One never changed (version 0) may have been made since
// at a freed one's address, so it does not count as unchanged.
inline bool UntouchedSince(const Transform* t, std::uint64_t stamp) {
    const std::uint64_t v = t->version();
    return v != 0 && v <= stamp;
}

// The same for `t` and every Transform above it.
inline bool ChainUntouchedSince(const Transform* t, std::uint64_t stamp) {
    for (; t; t = t->parent())
        if (!UntouchedSince(t, stamp)) return false;
    return true;
}

}  // namespace quill
