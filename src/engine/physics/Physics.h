#pragma once

#include <limits>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"

namespace quill {

class Collider;

// The scene's physics as game code sees it: gravity, layer collisions and queries. Settings
// are project-wide: they survive scene loads and World::Reset (ResetSettings restores the
// defaults). Queries first bring the world up to date with Transforms moved by code.
//
// Derives from Component only so its statics are reflected ("Physics.gravity" in content and
// scenarios); it is never needed on an object.
class Physics : public Component {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = int(kDefaultRaycastLayers);
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Read before every physics step, so a change takes effect on the next one.
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    // Whether rays and overlap queries see trigger colliders.
    static inline bool queriesHitTriggers = true;
    // Whether queries first bring the world up to date with Transforms moved by code. Off, they
    // see it as the last step (or SyncTransforms) left it: many queries in a row between moves
    // then cost one world update, not one each.
    static inline bool autoSyncTransforms = true;

    // The first collider along the ray within `maxDistance`, on a layer of `layerMask`.
    // `hit.collider` is a world id: Collider::FromColliderId(hit.collider), or ColliderOf(hit).
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
    static Collider* ColliderOf(const RaycastHit& hit);
    // Colliders touching or inside the sphere, each once.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = AllLayers);

    // Layers 0..31 (std::invalid_argument otherwise). Both orders are the same pair.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Applies pending Transform moves and collider changes now (queries do it themselves).
    static void SyncTransforms();
    // Sets the two query switches for a block of queries and puts them back when it ends.
    class QueryScope {
    public:
        QueryScope(bool hitTriggers, bool autoSync)
            : triggers_(queriesHitTriggers), sync_(autoSyncTransforms) {
            queriesHitTriggers = hitTriggers;
            autoSyncTransforms = autoSync;
        }
        ~QueryScope() {
            queriesHitTriggers = triggers_;
            autoSyncTransforms = sync_;
        }
        QueryScope(const QueryScope&) = delete;
        QueryScope& operator=(const QueryScope&) = delete;

    private:
        bool triggers_, sync_;
    };

    // Default gravity, every layer pair colliding, queries hitting triggers and syncing first,
    // built-in layer names only.
    static void ResetSettings();
};

}  // namespace quill
