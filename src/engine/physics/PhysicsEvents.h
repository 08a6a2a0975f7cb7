#pragma once

#include <vector>

#include "engine/physics/PhysicsListener.h"

namespace quill {

class Collider;
class GameObject;

// Collects the world's trigger and collision reports during a step and delivers them after it,
// once the Transforms are up to date: to every component of the collider's object and of its
// Rigidbody's object when that is another one, each call guarded. A report whose collider was
// destroyed, disabled or rebuilt by an earlier call is dropped (no exit for vanished colliders).
class PhysicsEvents : public PhysicsListener {
public:
    void OnTriggerEnter(const TriggerEvent& e) override { Queue(Kind::TriggerEnter, e); }
    void OnTriggerExit(const TriggerEvent& e) override { Queue(Kind::TriggerExit, e); }
    void OnCollisionEnter(const CollisionEvent& e) override { Queue(Kind::CollisionEnter, e); }
    void OnCollisionExit(const CollisionEvent& e) override { Queue(Kind::CollisionExit, e); }

    void Deliver();
    void Clear() { pending_.clear(); }

private:
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    struct Pending {
        Kind kind;
        CollisionEvent event;  // triggers use self and other only
    };
    void Queue(Kind kind, const TriggerEvent& e);
    void Queue(Kind kind, const CollisionEvent& e);
    void DeliverOne(const Pending& p);

    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;
};

}  // namespace quill
