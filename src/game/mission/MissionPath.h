#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class Transform;

// One checkpoint route of a mission holder: its waypoints in driving order. A mission holder
// carries two, on its first child (to the trailer) and its second (to the parking point).
class MissionPath : public Behaviour {
public:
    std::vector<Ref<Transform>> wayPoints;

    // A route going away takes the marker with it, so no stale checkpoint stays on the map.
    void OnDisable() override;
};

}  // namespace quill
