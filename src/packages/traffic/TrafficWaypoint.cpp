#include "packages/traffic/TrafficWaypoint.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/script/TypeInfo.h"

namespace quill {

namespace {
// Raw pointers on purpose: each waypoint leaves in OnDisable (and its destructor), and the
// spawner scans this list several times a second.
// Never destroyed, so a waypoint torn down late at exit still finds it.
std::vector<TrafficWaypoint*>& Registry() {
    static auto* all = new std::vector<TrafficWaypoint*>();
    return *all;
}
}  // namespace

const std::vector<TrafficWaypoint*>& TrafficWaypoint::All() {
    return Registry();
}

TrafficWaypoint::~TrafficWaypoint() {
    std::erase(Registry(), this);
}

void TrafficWaypoint::OnEnable() {
    auto& all = Registry();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void TrafficWaypoint::OnDisable() {
    std::erase(Registry(), this);
}

Vector3 TrafficWaypoint::position() const {
    return transform()->position();
}

TrafficLight TrafficWaypoint::light() const {
    TrafficLightGroup* group = lightGroup.get();
    return group ? group->Light(lightDirection) : TrafficLight::Green;
}

int TrafficWaypoint::liveNextCount() const {
    int n = 0;
    for (const auto& link : next)
        if (TrafficWaypoint* w = link.get(); w && w->isActiveAndEnabled()) ++n;
    return n;
}

TrafficWaypoint* TrafficWaypoint::NextAt(int pick) const {
    for (const auto& link : next) {
        TrafficWaypoint* w = link.get();
        if (!w || !w->isActiveAndEnabled()) continue;
        if (pick-- == 0) return w;
    }
    return nullptr;
}

namespace {
Registration<TrafficWaypoint, Behaviour> trafficWaypointType("TrafficWaypoint", [](auto& t) {
    t.Field("next", &TrafficWaypoint::next);
    t.Field("speedLimit", &TrafficWaypoint::speedLimit);
    t.Field("lightGroup", &TrafficWaypoint::lightGroup);
    t.Field("lightDirection", &TrafficWaypoint::lightDirection);
    t.Field("allowSpawn", &TrafficWaypoint::allowSpawn);
});
}  // namespace

}  // namespace quill
