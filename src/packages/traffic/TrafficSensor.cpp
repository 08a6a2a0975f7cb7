#include "packages/traffic/TrafficSensor.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace quill {

namespace {

// Rays have no per-call switches, so the global ones are set around the query: triggers off;
// for the look ahead also no world update first. Every car moves itself just before it looks,
// so an update per ray rebuilt the whole world once per car each step; the world as the last
// step left it is at most one step behind for the other cars, well inside the stop gap.
class QuerySettings {
public:
    explicit QuerySettings(bool sync)
        : triggers_(Physics::queriesHitTriggers), sync_(Physics::autoSyncTransforms) {
        Physics::queriesHitTriggers = false;
        Physics::autoSyncTransforms = sync;
    }
    ~QuerySettings() {
        Physics::queriesHitTriggers = triggers_;
        Physics::autoSyncTransforms = sync_;
    }
    QuerySettings(const QuerySettings&) = delete;
    QuerySettings& operator=(const QuerySettings&) = delete;

private:
    bool triggers_, sync_;
};

}  // namespace

bool TrafficSensor::Ahead(const Vector3& origin, const Vector3& direction, float range,
                          int layerMask, float& distance) {
    if (!(range > 0)) return false;
    QuerySettings settings(false);
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, hit, range, layerMask)) return false;
    distance = hit.distance;
    return true;
}

bool TrafficSensor::Occupied(const Vector3& centre, float radius, int layerMask) {
    QuerySettings settings(true);
    for (Collider* c : Physics::OverlapSphere(centre, radius, layerMask))
        if (c && !c->isTrigger()) return true;
    return false;
}

}  // namespace quill
