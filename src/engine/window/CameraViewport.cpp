/*
 * Narrows a view to the pixels of a UI rectangle and rebuilds its projection for that shape, or
 * marks it to be skipped.
 */
#include "engine/window/CameraViewport.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace quill {

void CameraViewport::Apply(const Camera& camera, RenderView& view) {
    // With a raw id of 0 the view stays as it was; a nonzero one that gives no object skips the
    // view below.
    if (camera.targetRect.rawId() == 0) return;
    GameObject* target = camera.targetRect.get();
    const RectTransform* rt = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!rt || !target->activeInHierarchy()) {
        view.skip = true;
        return;
    }
    const Rect r = rt->GetWorldRect();
    // Edges are rounded, not the width, so adjoining rectangles share a pixel edge: x 10.4 and
    // width 20.3 give 10 to 31.
    const int x0 = std::clamp(int(std::lround(r.x)), 0, view.pixelWidth);
    const int y0 = std::clamp(int(std::lround(r.y)), 0, view.pixelHeight);
    const int x1 = std::clamp(int(std::lround(r.x + r.width)), 0, view.pixelWidth);
    const int y1 = std::clamp(int(std::lround(r.y + r.height)), 0, view.pixelHeight);
    // Nothing is left on screen; returning here also keeps a zero height out of the aspect
    // division.
    if (x1 <= x0 || y1 <= y0) {
        view.skip = true;
        return;
    }
    view.viewportX = x0;
    view.viewportY = y0;
    view.viewportWidth = x1 - x0;
    view.viewportHeight = y1 - y0;
    const float aspect = float(view.viewportWidth) / float(view.viewportHeight);
    if (camera.orthographic) {
        const float h = camera.orthographicSize, w = h * aspect;
        view.projection = Matrix4x4::Ortho(-w, w, -h, h, camera.nearClipPlane, camera.farClipPlane);
    } else {
        view.projection = Matrix4x4::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane,
                                                 camera.farClipPlane);
    }
}

}  // namespace quill
