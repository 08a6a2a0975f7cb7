#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class LineRenderer;

// A two-point rope from this object to `target`, redrawn every frame.
class RopeRenderer : public Behaviour {
public:
    Ref<Transform> target;
    Ref<LineRenderer> lineRenderer;
    std::vector<Vector3> points = std::vector<Vector3>(2);

    void Update() override;
};

}  // namespace quill
