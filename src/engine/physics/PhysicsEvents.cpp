/*
 * Turns the reports queued during a physics step into calls on game components. Queue() appends to
 * pending_; Deliver() swaps that list out and sends its reports in order through DeliverOne(),
 * which looks up both colliders by id and fills one Collision for the solid kinds. Objects are
 * found by id because an earlier call may destroy or rebuild what a later report refers to, so the
 * look-up is repeated before each call.
 */
#include "engine/physics/PhysicsEvents.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace quill {
namespace {

// The collider still behind a report: alive, enabled and not rebuilt since.
Collider* Resolve(const ColliderRef& r) {
    auto* c = dynamic_cast<Collider*>(Object::FindById(r.owner));
    return c && c->colliderId() == r.collider ? c : nullptr;
}

Rigidbody* BodyOf(const ColliderRef& r) {
    return r.bodyOwner ? dynamic_cast<Rigidbody*>(Object::FindById(r.bodyOwner)) : nullptr;
}

// Every component of `go`, while `live` holds: once an earlier call destroyed or switched off
// either collider, the rest of the report is dropped (no call with a vanished collider).
template <class Live, class Call>
void SendToAll(GameObject* go, const char* what, Live live, Call call) {
    // A snapshot of handles: a call may add or remove components, which would upset a walk over
    // components() itself, and a component destroyed meanwhile shows up as null below.
    std::vector<Ref<Component>> targets;
    targets.reserve(go->components().size());
    for (const auto& c : go->components())
        if (c->alive()) targets.emplace_back(c.get());
    for (const auto& r : targets) {
        Component* c = r.get();
        if (!c) continue;
        if (!live()) return;
        World::Guarded([&] { call(*c); },
                       [&] { return c->typeName() + "." + what + " on '" + c->name() + "'"; });
    }
}

}  // namespace

void PhysicsEvents::Queue(Kind kind, const TriggerEvent& e) {
    Pending p{kind, {}};
    p.event.self = e.self;
    p.event.other = e.other;
    pending_.push_back(p);
}

void PhysicsEvents::Queue(Kind kind, const CollisionEvent& e) {
    pending_.push_back({kind, e});
}

void PhysicsEvents::Deliver() {
    // Game code may cause a Clear() or new reports while this runs; those touch pending_, so the
    // list being walked stays put. Swapping also lets both vectors keep their capacity.
    delivering_.clear();
    delivering_.swap(pending_);
    for (const Pending& p : delivering_) DeliverOne(p);
    delivering_.clear();
}

void PhysicsEvents::DeliverOne(const Pending& p) {
    const CollisionEvent& e = p.event;
    Collider* self = Resolve(e.self);
    Collider* other = Resolve(e.other);
    if (!self || !other) return;

    // The collider's object, then its body's object when that is another one.
    Ref<GameObject> objects[2] = {self->gameObject(), nullptr};
    if (Rigidbody* body = BodyOf(e.self); body && body->gameObject() != self->gameObject())
        objects[1] = body->gameObject();

    Collision collision;
    const bool trigger = p.kind == Kind::TriggerEnter || p.kind == Kind::TriggerExit;
    if (!trigger) {
        Rigidbody* otherBody = BodyOf(e.other);
        // With a body on the other side, gameObject and transform are the body's, while collider
        // still names the part that was hit.
        GameObject* hit = otherBody ? otherBody->gameObject() : other->gameObject();
        collision.gameObject = hit;
        collision.transform = hit->transform();
        collision.collider = other;
        collision.rigidbody = otherBody;
        collision.relativeVelocity = e.relativeVelocity;
        if (p.kind == Kind::CollisionEnter)
            collision.contacts.push_back({e.point, e.normal, self, other});
    }

    // Asked before each component's call: the first one that destroys or disables a collider ends
    // the report for the remaining components, and for the second object as well.
    const auto live = [&] { return Resolve(e.self) && Resolve(e.other); };
    for (const Ref<GameObject>& target : objects) {
        GameObject* go = target.get();
        if (!go) continue;
        switch (p.kind) {
            case Kind::TriggerEnter:
                SendToAll(go, "OnTriggerEnter", live,
                          [&](Component& c) { c.OnTriggerEnter(Resolve(e.other)); });
                break;
            case Kind::TriggerExit:
                SendToAll(go, "OnTriggerExit", live,
                          [&](Component& c) { c.OnTriggerExit(Resolve(e.other)); });
                break;
            case Kind::CollisionEnter:
                SendToAll(go, "OnCollisionEnter", live,
                          [&](Component& c) { c.OnCollisionEnter(collision); });
                break;
            case Kind::CollisionExit:
                SendToAll(go, "OnCollisionExit", live,
                          [&](Component& c) { c.OnCollisionExit(collision); });
                break;
        }
    }
}

}  // namespace quill
