#pragma once

#include "engine/core/Vector3.h"

namespace quill {

// The car's look ahead: the nearest solid collider along a ray. Triggers (parking points,
// checkpoints) never stop traffic, whatever Physics::queriesHitTriggers says.
class TrafficSensor {
public:
    // Rays start this far in front of the bumper so they never see the car's own collider.
    static constexpr float kClearance = 0.05f;

    static bool Ahead(const Vector3& origin, const Vector3& direction, float range, int layerMask,
                      float& distance);
    // Whether any solid collider touches the sphere (spawn places).
    static bool Occupied(const Vector3& centre, float radius, int layerMask);
};

}  // namespace quill
