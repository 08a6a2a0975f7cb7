#pragma once

#include <cstdint>

#include "engine/scene/Transform.h"

namespace quill {

// Change stamps: `stamp` is a Transform::changeCount() taken when a Transform's values were
// read; 0 means nothing was read.
//
// Whether `t`, known to be the very Transform read then, has not changed its local pose or
// parent since. Version 0: never changed at all.
inline bool UntouchedSince(const Transform* t, std::uint64_t stamp) {
    return stamp != 0 && t->version() <= stamp;
}

// The same for a Transform found at a remembered address, which may be a new one made there
// since: a new one has never changed (version 0) or changed after the stamp.
inline bool SameAndUntouchedSince(const Transform* t, std::uint64_t stamp) {
    return t->version() != 0 && UntouchedSince(t, stamp);
}

// The same for `t` and every Transform above it. An untouched one still has the parent it
// had, so, going up from one known to be the same, each next one is the same too.
inline bool ChainUntouchedSince(const Transform* t, std::uint64_t stamp) {
    for (; t; t = t->parent())
        if (!UntouchedSince(t, stamp)) return false;
    return true;
}

}  // namespace quill
