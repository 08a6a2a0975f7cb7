#pragma once

#include "engine/physics/BodyRecord.h"
#include "engine/physics/ColliderRecord.h"

namespace quill {

// The collider behind a Bullet object and a contact's child index (compound children are
// solids in order; other objects are one collider each).
inline ColliderRecord* LookupCollider(const btCollisionObject* object, int child) {
    const ObjectTag* tag = TagOf(object);
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    const BodyRecord* body = tag->body;
    if (!body || body->solids.empty()) return nullptr;
    if (body->compound && child >= 0 && std::size_t(child) < body->solids.size()) {
        return body->solids[child];
    }
    return body->solids.front();
}

}  // namespace quill
