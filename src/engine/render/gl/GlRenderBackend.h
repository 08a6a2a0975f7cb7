#pragma once
#include <memory>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"

namespace quill {

// Draws views with OpenGL 3.3 core (a context must be current): each camera clears (sky
// gradient, solid colour, depth only or nothing), then its meshes in material colour, lit by
// one sun (lambert) plus the scene's ambient light and fogged as the scene says, then its line
// renderers as camera-facing ribbons, with the view's blob shadows laid on the ground between.
// Materials whose shader is "Unlit/..." or "Sprites/..." skip the light; colours with alpha below
// 1, or a render queue of 3000 and up, blend.
class GlRenderBackend : public RenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;

    void BeginFrame(int64_t frame) override;
    void Draw(const RenderView& view) override;
    void EndFrame() override;

    int drawCalls() const { return drawCalls_; }  // in the last frame

    // Where the default sun shines from (world space, toward the light), and its colour, for
    // views that carry none (scenes bring theirs through Light).
    static Vector3 SunDirection();
    static constexpr Color kSunColor{1.0f, 0.956f, 0.839f, 1.0f};

private:
    void Clear(const RenderView& view);
    void DrawMeshes(const RenderView& view);
    void DrawLines(const RenderView& view);
    void DrawBlobs(const RenderView& view);
    void SetFog(GlProgram& program, const RenderView& view);

    std::unique_ptr<GlProgram> mesh_, sky_, line_;
    GlMeshCache meshes_;
    unsigned emptyVao_ = 0;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    int drawCalls_ = 0;
    int counting_ = 0;
};

}  // namespace quill
