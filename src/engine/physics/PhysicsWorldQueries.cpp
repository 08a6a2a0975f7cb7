/*
 * Answers ray and sphere queries against the current world without changing it. Both let a filter
 * or callback pick objects by layer mask and trigger setting, then use LookupCollider to turn
 * Bullet's object and child index into one of our collider ids.
 */
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/ColliderLookup.h"
#include "engine/physics/PhysicsWorldState.h"
#include "engine/physics/RayFilter.h"

namespace quill {
namespace {

constexpr float kMaxRayLength = 1e5f;

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit* hit, std::uint32_t layerMask, QueryTriggers triggers) const {
    RequireFinite(origin, "Raycast", "origin");
    btVector3 dir = ToBt(direction);
    // Written as negated comparisons so that NaN fails as well as zero and negative values.
    if (!(dir.length2() > 0) || !(maxDistance > 0)) return false;
    dir.normalize();
    // Also makes an infinite maxDistance usable, since the end point must be finite.
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + dir * length;
    RayFilter ray(from, to, layerMask, triggers == QueryTriggers::Collide, nullptr);
    s_->world->rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    const ColliderRecord* c = LookupCollider(ray.m_collisionObject, ray.child);
    if (!c) return false;
    if (hit) {
        hit->collider = c->id;
        hit->body = c->body ? c->body->id : kNoId;
        hit->point = FromBt(ray.m_hitPointWorld);
        hit->normal = FromBt(ray.m_hitNormalWorld.normalized());
        // The fraction refers to the clamped ray, so it is scaled by length and not by
        // maxDistance: 0.25 of a 40 unit ray is 10.
        hit->distance = ray.m_closestHitFraction * length;
    }
    return true;
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                    std::uint32_t layerMask,
                                                    QueryTriggers triggers) const {
    RequireFinite(center, "OverlapSphere", "center");
    std::vector<ColliderId> out;
    if (!(radius > 0)) return out;
    btSphereShape sphere(radius);
    // The probe lives on the stack and is never added to the world; contactTest only needs its
    // shape and transform.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

    struct Collect : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        std::uint32_t mask;
        bool hitTriggers;
        std::vector<ColliderId>* out;
        // Replaces Bullet's default group and mask test. An object passes if its group shares a
        // bit with the mask, and untagged objects are refused.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if ((std::uint32_t(proxy->m_collisionFilterGroup) & mask) == 0) return false;
            const ObjectTag* tag =
                TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return tag && (hitTriggers || (tag->flags & ObjectTag::kTrigger) == 0);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int,
                                 int indexA, const btCollisionObjectWrapper* b, int,
                                 int indexB) override {
            // Bullet also reports points where the shapes are close but still apart. A distance of
            // exactly 0 counts as overlap.
            if (cp.getDistance() > 0) return 0;
            // The probe can arrive as either side, and the child index has to come from the other
            // one.
            const bool probeIsA = a->getCollisionObject() == probe;
            const btCollisionObjectWrapper* other = probeIsA ? b : a;
            int index = probeIsA ? indexB : indexA;
            // When the contact itself names no child, the wrapper's own index may still do so.
            if (index < 0) index = other->m_index;
            const ColliderRecord* c = LookupCollider(other->getCollisionObject(), index);
            if (c) out->push_back(c->id);
            return 0;
        }
    } collect;
    collect.probe = &probe;
    collect.mask = layerMask;
    collect.hitTriggers = triggers == QueryTriggers::Collide;
    collect.out = &out;
    s_->world->contactTest(&probe, collect);
    // A collider is added once per contact point, and unique drops only neighbouring duplicates,
    // so sorting comes first: 7, 3, 7 becomes 3, 7.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace quill
