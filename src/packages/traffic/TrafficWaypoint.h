#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "packages/traffic/TrafficLightGroup.h"

namespace quill {

// A point on a lane's centre line. Lanes are chains of these through `next` (several links
// make a fork; cars pick one at random). A waypoint bound to a light group is a stop line:
// cars wait with their front bumper on it while the group does not let `lightDirection` go.
class TrafficWaypoint : public Behaviour {
public:
    std::vector<Ref<TrafficWaypoint>> next;
    // Top speed (m/s) on the way out of this point; 0 leaves the car's own.
    float speedLimit = 0;
    Ref<TrafficLightGroup> lightGroup;
    int lightDirection = 0;
    // Spawners may place cars on the segments leaving this point (off inside junctions).
    bool allowSpawn = true;

    Vector3 position() const;
    bool isStopLine() const { return lightGroup.get() != nullptr; }
    // The bound group's light for this direction; green without one.
    TrafficLight light() const;
    // A next link chosen by `pick` in [0, count), or nullptr at a dead end. Links to
    // destroyed or inactive waypoints are skipped.
    TrafficWaypoint* NextAt(int pick) const;
    int liveNextCount() const;

    // Every active and enabled waypoint, in the order they became so.
    static const std::vector<TrafficWaypoint*>& All();

    ~TrafficWaypoint() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace quill
