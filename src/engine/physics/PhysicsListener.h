#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsIds.h"

namespace quill {

// One side of a pair, with the tags the component layer set, so it can route the call to the
// collider's owner and to the owner of the body the collider is attached to.
struct ColliderRef {
    ColliderId collider = kNoId;
    BodyId body = kNoId;
    std::uint64_t owner = 0;
    void* user = nullptr;
    std::uint64_t bodyOwner = 0;
    void* bodyUser = nullptr;
};

struct TriggerEvent {
    ColliderRef self;  // the side receiving the call
    ColliderRef other;
};

struct CollisionEvent {
    ColliderRef self;
    ColliderRef other;
    // Other's linear velocity minus self's, taken before the step that found the contact (so
    // the approach speed, not what is left after the bounce). Negated for the other side.
    Vector3 relativeVelocity{0.0f, 0.0f, 0.0f};
    Vector3 point{0.0f, 0.0f, 0.0f};   // enter and stay: deepest contact point
    Vector3 normal{0.0f, 0.0f, 0.0f};  // pointing from other towards self
};

// Called after each step, every pair once per side: trigger enters, stays, exits, then the same
// for collisions, each group in collider-id order. Pairs whose collider is destroyed or disabled
// drop out without an exit call. Stays are not reported while every body of the pair sleeps.
// Implementations must not throw: the component layer guards the game code it calls.
class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;
    virtual void OnTriggerEnter(const TriggerEvent&) {}
    virtual void OnTriggerStay(const TriggerEvent&) {}
    virtual void OnTriggerExit(const TriggerEvent&) {}
    virtual void OnCollisionEnter(const CollisionEvent&) {}
    virtual void OnCollisionStay(const CollisionEvent&) {}
    virtual void OnCollisionExit(const CollisionEvent&) {}
};

}  // namespace quill
