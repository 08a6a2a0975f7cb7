#pragma once
#include "engine/render/RenderView.h"

namespace quill {

class Camera;

// Blob shadows for the windowed game: a soft dark oval on the ground under every rigid body
// that shows a mesh (the meshes' boxes in the body's own axes give its size and heading), found
// by a ray down from the body's lowest point, fainter the higher it floats. Installed as the
// render system's view decorator (alone by Install, or as part of the window's); orthographic views
// get none.
class BlobShadows {
public:
    static void Install();
    static void Uninstall();
    // Adds the blobs the camera sees to the view.
    static void Decorate(const Camera& camera, RenderView& view);

    static constexpr float kMaxHeight = 8;     // higher bodies cast none
    static constexpr float kOpacity = 0.55f;   // a body on the ground
    static constexpr float kProbeLift = 0.3f;  // the ray starts this far over the lowest point
};

}  // namespace quill
