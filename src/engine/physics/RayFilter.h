#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <cstdint>

#include "engine/physics/ObjectTag.h"

namespace quill {

// Closest-hit ray callback that applies a layer mask, can skip triggers and one body, and
// remembers which child of a compound it hit. Plain boxes are hit exactly here instead of by
// Bullet's iterative convex cast, which is centimetres off on a large ground box.
class RayFilter : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayFilter(const btVector3& from, const btVector3& to, std::uint32_t mask, bool hitTriggers,
              const BodyRecord* ignore)
        : ClosestRayResultCallback(from, to),
          mask_(mask),
          hitTriggers_(hitTriggers),
          ignore_(ignore) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((std::uint32_t(proxy->m_collisionFilterGroup) & mask_) == 0) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (const ObjectTag* tag = TagOf(object)) {
            if (ignore_ && tag->body == ignore_) return false;
            if (!hitTriggers_ && (tag->flags & ObjectTag::kTrigger)) return false;
        }
        if (object->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // Bullet asks through a const method; the callback itself is ours and not const.
            const_cast<RayFilter*>(this)->HitBox(object);
            return false;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorld) override {
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
    }

    int child = -1;

private:
    // Slab test in the box's frame; a ray starting inside the box does not hit it.
    void HitBox(const btCollisionObject* object) {
        const auto* box = static_cast<const btBoxShape*>(object->getCollisionShape());
        const btTransform& t = object->getWorldTransform();
        const btVector3 from = t.invXform(m_rayFromWorld);
        const btVector3 dir = t.getBasis().transpose() * (m_rayToWorld - m_rayFromWorld);
        const btVector3 half = box->getHalfExtentsWithMargin();
        btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (btFabs(dir[i]) < SIMD_EPSILON) {
                if (btFabs(from[i]) > half[i]) return;
                continue;
            }
            btScalar a = (-half[i] - from[i]) / dir[i];
            btScalar b = (half[i] - from[i]) / dir[i];
            if (a > b) btSwap(a, b);
            if (a > enter) {
                enter = a;
                axis = i;
            }
            exit = btMin(exit, b);
        }
        if (axis < 0 || enter > exit || enter < 0 || enter >= m_closestHitFraction) return;
        btVector3 normal(0, 0, 0);
        normal[axis] = dir[axis] > 0 ? -1 : 1;
        m_closestHitFraction = enter;
        m_collisionObject = object;
        m_hitNormalWorld = t.getBasis() * normal;
        m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, enter);
        child = -1;
    }

    std::uint32_t mask_;
    bool hitTriggers_;
    const BodyRecord* ignore_;
};

}  // namespace quill
