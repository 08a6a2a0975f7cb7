#pragma once
#include <cstdint>

#include "engine/render/RenderView.h"

namespace quill {

// What turns views into pixels: the headless recorder, or OpenGL in the windowed build.
// Once per frame, in the Render phase: BeginFrame, one Draw per enabled camera in depth order,
// EndFrame.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void BeginFrame(int64_t frame) = 0;
    virtual void Draw(const RenderView& view) = 0;
    virtual void EndFrame() = 0;
    // How much of each view the backend uses. A backend that draws nothing need not have the
    // meshes and lines gathered and sorted (most of a headless frame otherwise).
    enum class Detail { Full, Counts, Cameras };
    virtual Detail detail() const { return Detail::Full; }
};

}  // namespace quill
