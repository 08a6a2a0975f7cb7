#include "packages/traffic/TrafficSensor.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace quill {

bool TrafficSensor::Ahead(const Vector3& origin, const Vector3& direction, float range,
                          int layerMask, float& distance) {
    if (!(range > 0)) return false;
    // Every car moves itself just before it looks, so a world update per ray rebuilt the
    // whole world once per car each step. The world as the last step left it is at most one
    // step behind for the other cars, well inside the stop gap.
    Physics::QueryScope solidOnly(false, false);
    RaycastHit hit;
    if (!Physics::Raycast(origin, direction, hit, range, layerMask)) return false;
    distance = hit.distance;
    return true;
}

bool TrafficSensor::Occupied(const Vector3& centre, float radius, int layerMask) {
    Physics::QueryScope solidOnly(false, true);
    for (Collider* c : Physics::OverlapSphere(centre, radius, layerMask))
        if (c && !c->isTrigger()) return true;
    return false;
}

}  // namespace quill
