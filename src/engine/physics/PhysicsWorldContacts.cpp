/*
 * Turns the contacts Bullet holds into enter, stay and exit events and hands them to the listener.
 * The two Collect methods reduce contact points to candidates keyed by a pair of collider ids.
 * They feed these to their own ContactTracker and pass its entered, stayed and exited pairs to
 * Queue, which only appends to events. Dispatch later walks that list and reports each pair once
 * from either side. Collecting and calling back are separate passes, so no listener code runs
 * while Bullet's manifolds are being read.
 */
#include "engine/physics/ColliderLookup.h"
#include "engine/physics/PhysicsWorldState.h"

namespace quill {
namespace {

// A trigger pair stays in until the shapes are this far apart.
constexpr float kTriggerStayDistance = 0.01f;

}  // namespace

void PhysicsWorld::State::CollectTriggers() {
    candidates.clear();
    btOverlappingPairCache* pairs = world->getPairCache();
    for (ColliderRecord* g : ghosts) {
        btGhostObject* ghost = static_cast<btGhostObject*>(g->object.get());
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
            btCollisionObject* other = ghost->getOverlappingObject(i);
            const ObjectTag* tag = TagOf(other);
            if (!tag) continue;
            // Two triggers: the one with the lower id reports the pair.
            if ((tag->flags & ObjectTag::kTrigger) && tag->collider->id < g->id) continue;
            // The ghost only lists what it overlaps. The contact points hang off the collision
            // algorithm of the matching pair in the world's pair cache, so a pair that has no
            // algorithm has nothing to read.
            btBroadphasePair* pair =
                pairs->findPair(ghost->getBroadphaseHandle(), other->getBroadphaseHandle());
            if (!pair || !pair->m_algorithm) continue;
            // getAllContactManifolds appends, so without this reset the manifolds of the previous
            // pair would be read again for this one.
            manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(manifolds);
            for (int m = 0; m < manifolds.size(); ++m) {
                btPersistentManifold* manifold = manifolds[m];
                // Bullet may store the ghost as either body. The index that names the other
                // object's shape is m_index1 when the ghost is body 0, otherwise m_index0.
                const bool ghostFirst = manifold->getBody0() == ghost;
                for (int p = 0; p < manifold->getNumContacts(); ++p) {
                    const btManifoldPoint& pt = manifold->getContactPoint(p);
                    if (pt.getDistance() >= kTriggerStayDistance) continue;
                    const ColliderRecord* c =
                        LookupCollider(other, ghostFirst ? pt.m_index1 : pt.m_index0);
                    if (!c) continue;
                    // The detail index stays 0 because trigger events carry no point or normal;
                    // the loops below queue them without a ContactDetail.
                    candidates.push_back({ContactTracker::Key(g->id, c->id), pt.getDistance(), 0});
                }
                // Nothing pushes a trigger's shapes apart, so a cached point from the way in
                // can stay deep forever while the shapes move along its normal. Start every
                // step from the points found in it.
                manifold->clearManifold();
            }
        }
    }
    triggerPairs.Update(candidates);
    for (const auto& c : triggerPairs.Entered()) Queue(EventKind::TriggerEnter, c.key);
    for (const auto& c : triggerPairs.Stayed()) {
        if (AnyAwake(c.key)) Queue(EventKind::TriggerStay, c.key);
    }
    for (std::uint64_t key : triggerPairs.Exited()) Queue(EventKind::TriggerExit, key);
}

void PhysicsWorld::State::CollectCollisions() {
    // This buffer is shared with CollectTriggers, so whatever the other pass left in it must go
    // first.
    candidates.clear();
    details.clear();
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const ObjectTag* t0 = TagOf(m->getBody0());
        const ObjectTag* t1 = TagOf(m->getBody1());
        // Pairs with a trigger on either side belong to CollectTriggers and would otherwise be
        // reported twice, once as a collision.
        if (!t0 || !t1 || ((t0->flags | t1->flags) & ObjectTag::kTrigger)) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            const ColliderRecord* c0 = LookupCollider(m->getBody0(), pt.m_index0);
            const ColliderRecord* c1 = LookupCollider(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Bullet's normal points from body 1 to body 0.
            const btVector3 normal = c0->id < c1->id ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            details.push_back(
                {(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f, normal});
            // Each contact point adds a candidate, so one pair can appear several times under the
            // same key. The index refers to the entry just pushed to details, which is why that
            // push has to come first.
            candidates.push_back({ContactTracker::Key(c0->id, c1->id), pt.getDistance(),
                                  std::uint32_t(details.size() - 1)});
        }
    }
    collisionPairs.Update(candidates);
    for (const auto& c : collisionPairs.Entered()) {
        // Enter asks for the velocities from before the step, while stay and exit use the current
        // ones. Queue copies the detail, so the pointer into details need not outlive the call.
        Queue(EventKind::CollisionEnter, c.key, &details[c.detail], true);
    }
    for (const auto& c : collisionPairs.Stayed()) {
        if (AnyAwake(c.key)) Queue(EventKind::CollisionStay, c.key, &details[c.detail], false);
    }
    for (std::uint64_t key : collisionPairs.Exited()) {
        Queue(EventKind::CollisionExit, key, nullptr, false);
    }
}

// Stay calls are for pairs where something is moving: not between sleeping bodies.
bool PhysicsWorld::State::AnyAwake(std::uint64_t key) const {
    for (ColliderId id : {ContactTracker::First(key), ContactTracker::Second(key)}) {
        const ColliderRecord* c = colliders.Get(id);
        // One moving body is enough. A collider without a body never counts as awake, and neither
        // does an id that no longer resolves.
        if (c && c->body && c->body->rb->getActivationState() != ISLAND_SLEEPING) return true;
    }
    return false;
}

void PhysicsWorld::State::Queue(EventKind kind, std::uint64_t key, const ContactDetail* detail,
                                bool beforeStep) {
    PendingEvent e;
    e.kind = kind;
    e.low = ContactTracker::First(key);
    e.high = ContactTracker::Second(key);
    e.point = detail ? detail->point : btVector3(0, 0, 0);
    e.normal = detail ? detail->normal : btVector3(0, 0, 0);
    // Computed now rather than in Dispatch, so callbacks that change velocities cannot alter
    // events still waiting.
    e.relativeToLow = ColliderVelocity(e.high, beforeStep) - ColliderVelocity(e.low, beforeStep);
    events.push_back(e);
}

void PhysicsWorld::State::Dispatch() {
    if (!listener) return;
    for (const PendingEvent& e : events) {
        for (int side = 0; side < 2; ++side) {
            // Tested again before each side, because a callback may have destroyed a collider or
            // cleared the listener.
            if (!listener || !IsLive(e.low) || !IsLive(e.high)) break;
            const ColliderId self = side == 0 ? e.low : e.high;
            const ColliderId other = side == 0 ? e.high : e.low;
            // Stored vectors are relative to the low id and get flipped for the high one. If low
            // rests and high moves at (-3, 0, 0), low is told -3 and high is told +3, in both
            // cases the other's velocity minus its own.
            const float sign = side == 0 ? 1.0f : -1.0f;
            // Relies on EventKind listing the three trigger kinds before the collision kinds.
            if (e.kind <= EventKind::TriggerExit) {
                const TriggerEvent t{Ref(self), Ref(other)};
                if (e.kind == EventKind::TriggerEnter) listener->OnTriggerEnter(t);
                if (e.kind == EventKind::TriggerStay) listener->OnTriggerStay(t);
                if (e.kind == EventKind::TriggerExit) listener->OnTriggerExit(t);
            } else {
                CollisionEvent c;
                c.self = Ref(self);
                c.other = Ref(other);
                c.relativeVelocity = FromBt(e.relativeToLow * sign);
                c.point = FromBt(e.point);
                c.normal = FromBt(e.normal * sign);
                if (e.kind == EventKind::CollisionEnter) listener->OnCollisionEnter(c);
                if (e.kind == EventKind::CollisionStay) listener->OnCollisionStay(c);
                if (e.kind == EventKind::CollisionExit) listener->OnCollisionExit(c);
            }
        }
    }
}

}  // namespace quill
