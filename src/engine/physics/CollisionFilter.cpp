/*
 * Decides which pairs of objects may go on to contact tests, first by the layer bits on their
 * proxies, then by their tags. It also keeps a symmetric layer table, with all layers colliding at
 * first.
 */
#include "engine/physics/CollisionFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/ObjectTag.h"

namespace quill {

CollisionFilter::CollisionFilter() {
    rows_.fill(0xffffffffu);
}

void CollisionFilter::SetCollision(int a, int b, bool collide) {
    // Both rows change so that the order of a and b does not matter; each must be 0 to 31.
    if (collide) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
}

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
        return false;
    }
    const ObjectTag* ta = TagOf(static_cast<const btCollisionObject*>(a->m_clientObject));
    const ObjectTag* tb = TagOf(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!ta || !tb) return true;
    // Parts of one body never meet each other.
    if (ta->body && ta->body == tb->body) return false;
    const std::uint8_t flags = ta->flags | tb->flags;
    // A trigger pair needs a body on at least one side, and a solid pair needs a dynamic one, so
    // static against static is dropped.
    if (flags & ObjectTag::kTrigger) return (flags & ObjectTag::kHasBody) != 0;
    return (flags & ObjectTag::kDynamic) != 0;
}

}  // namespace quill
