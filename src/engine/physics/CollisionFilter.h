#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <array>
#include <cstdint>

namespace quill {

// The layer collision matrix, and the broadphase test that applies it together with the rules
// on who may touch whom: never two parts of one body; a trigger only when one side belongs to a
// body; solid pairs only when one side is a dynamic body.
class CollisionFilter : public btOverlapFilterCallback {
public:
    CollisionFilter();

    void SetCollision(int a, int b, bool collide);
    bool Collides(int a, int b) const { return (rows_[a] >> b) & 1u; }
    // Layers that `layer` collides with.
    std::uint32_t Mask(int layer) const { return rows_[layer]; }

    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    std::array<std::uint32_t, 32> rows_;
};

}  // namespace quill
