/*
 * Holds the points of a line and answers where they lie in the world and what box encloses them.
 * Points are stored as given, and the object's transform is applied only when WorldPositions is
 * called, which bounds also relies on.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/Transform.h"

namespace quill {

// A negative count is taken as 0. Shrinking drops points from the end and keeps the rest.
void LineRenderer::SetPositionCount(int count) {
    positions.resize(size_t(std::max(0, count)), Vector3::zero());
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("LineRenderer on '" + name() + "': position " +
                                std::to_string(index) + " of " + std::to_string(positionCount()));
    positions[size_t(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("LineRenderer on '" + name() + "': position " +
                                std::to_string(index) + " of " + std::to_string(positionCount()));
    return positions[size_t(index)];
}

// Returns a copy in both cases. In local mode the full matrix applies, so the object's scale
// stretches the line's points.
std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    const Matrix4x4 m = transform()->localToWorldMatrix();
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const Vector3& p : positions) out.push_back(m.MultiplyPoint3x4(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    std::vector<Vector3> pts = WorldPositions();
    if (pts.empty()) return Bounds(transform()->position(), Vector3::zero());
    // Starts at the first point, not at the origin, so a line far away does not get a box reaching
    // back to (0, 0, 0).
    Bounds b(pts[0], Vector3::zero());
    for (const Vector3& p : pts) b.Encapsulate(p);
    // Widen by the thicker end so the box holds the drawn strip.
    const float w = std::max(startWidth, endWidth) * 0.5f;
    // Half the width goes on each side of the line: widths 1 and 3 add 1.5 along each axis.
    b.extents += Vector3{w, w, w};
    return b;
}

namespace {
Registration<LineRenderer, Renderer> lineRendererType("LineRenderer", [](auto& t) {
    t.Field("positions", &LineRenderer::positions);
    // Writing the count goes through SetPositionCount, so the clamp at 0 holds for registered
    // access too.
    t.template Property<int>(
        "positionCount", [](const LineRenderer& l) { return l.positionCount(); },
        [](LineRenderer& l, int n) { l.SetPositionCount(n); });
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
});
}  // namespace

}  // namespace quill
