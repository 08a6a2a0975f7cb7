#pragma once
#include <vector>

#include "engine/core/Vector3.h"

namespace quill {

// A driving route over the traffic lanes: from where a vehicle stands, onto the nearest lane
// it can reach going forward, along the lanes (shortest by distance, turns as the lanes
// allow), off the lane nearest the goal and on to the goal itself.
class LaneRoute {
public:
    // The points to drive through, ending with `goal`. With no lanes in the scene, or when
    // the goal is closer than the nearest lane, it is just {goal}.
    static std::vector<Vector3> Plan(const Vector3& from, const Vector3& forward,
                                     const Vector3& goal);
};

}  // namespace quill
