#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>

namespace quill {

struct BodyRecord;
struct ColliderRecord;

// Hung on every Bullet collision object through its user pointer, so filters and contact scans
// find our records without a look-up.
struct ObjectTag {
    enum : std::uint8_t {
        kDynamic = 1,  // a body that is neither kinematic nor static
        kHasBody = 2,  // the object is a body or belongs to one
        kTrigger = 4,
    };
    BodyRecord* body = nullptr;          // the body this object is or belongs to
    ColliderRecord* collider = nullptr;  // set on standalone objects: triggers, static colliders
    std::uint8_t flags = 0;
};

inline const ObjectTag* TagOf(const btCollisionObject* object) {
    return static_cast<const ObjectTag*>(object->getUserPointer());
}

}  // namespace quill
