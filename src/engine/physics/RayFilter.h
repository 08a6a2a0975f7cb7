#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <cstdint>

#include "engine/physics/ObjectTag.h"

namespace quill {

// Closest-hit ray callback that applies a layer mask, can skip triggers and one body, and
// remembers which child of a compound it hit.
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
        const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!tag) return true;
        if (ignore_ && tag->body == ignore_) return false;
        return hitTriggers_ || (tag->flags & ObjectTag::kTrigger) == 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorld) override {
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
    }

    int child = -1;

private:
    std::uint32_t mask_;
    bool hitTriggers_;
    const BodyRecord* ignore_;
};

}  // namespace quill
