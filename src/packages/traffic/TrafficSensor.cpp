#include "packages/traffic/TrafficSensor.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace quill {

namespace {

// Rays have no per-call trigger switch, so the global one is turned off around the query.
class TriggersIgnored {
public:
    TriggersIgnored() : was_(Physics::queriesHitTriggers) { Physics::queriesHitTriggers = false; }
    ~TriggersIgnored() { Physics::queriesHitTriggers = was_; }
    TriggersIgnored(const TriggersIgnored&) = delete;
    TriggersIgnored& operator=(const TriggersIgnored&) = delete;

private:
    bool was_;
};

}  // namespace

bool TrafficSensor::Ahead(const Vector3& origin, const Vector3& direction, float range,
                          int layerMask, float& distance) {
    if (!(range > 0)) return false;
    TriggersIgnored noTriggers;
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, hit, range, layerMask)) return false;
    distance = hit.distance;
    return true;
}

bool TrafficSensor::Occupied(const Vector3& centre, float radius, int layerMask) {
    for (Collider* c : Physics::OverlapSphere(centre, radius, layerMask))
        if (c && !c->isTrigger()) return true;
    return false;
}

}  // namespace quill
