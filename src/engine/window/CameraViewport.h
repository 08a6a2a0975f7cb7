#pragma once
#include "engine/render/RenderView.h"

namespace quill {

class Camera;

// Puts a camera with a `targetRect` into that UI object's screen rectangle: the view's
// viewport and scissor become the rectangle and its projection takes the rectangle's aspect.
// A hidden or missing rectangle (while the reference is set) skips the view.
class CameraViewport {
public:
    static void Apply(const Camera& camera, RenderView& view);
};

}  // namespace quill
