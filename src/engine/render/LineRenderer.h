#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace quill {

// A polyline through `positions`, in world space or (useWorldSpace false) in the object's
// space, with a width and colour that go from start to end. Starts as the editor's default:
// two points (0,0,0) and (0,0,1), width 1, white.
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions{Vector3::zero(), Vector3::forward()};
    float startWidth = 1;
    float endWidth = 1;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return int(positions.size()); }
    // New points are at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are errors, as in a list.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }
    // The points in world space.
    std::vector<Vector3> WorldPositions() const;
    Bounds bounds() const override;
};

}  // namespace quill
