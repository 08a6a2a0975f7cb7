#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"

namespace quill {

// Draws views with OpenGL 3.3 core (a context must be current): each camera clears (sky
// gradient, solid colour, depth only or nothing), then its meshes in material colour, lit by
// one sun (lambert) plus the scene's ambient light and fogged as the scene says, then its line
// renderers as camera-facing ribbons. Full-screen perspective views get the sun's shadows from a
// depth map over the ground around where the camera looks (others, and all views with
// `shadows` off, get the view's blob shadows instead). Meshes outside the camera's frustum
// (or the sun's box) are skipped; opaque ones are drawn grouped by texture and mesh.
// Textures are content/textures/<mainTexture>.png, mipmapped; shaders "Quill/Surface" lay them
// over box faces in metres, "Quill/Water" adds moving waves, sky reflection and sun glints.
// Blended unlit meshes (glowing markers) fade out within a few metres of the eye.
// Materials whose shader is "Unlit/..." or "Sprites/..." skip the light; colours with alpha below
// 1, or a render queue of 3000 and up, blend.
class GlRenderBackend : public RenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;

    void BeginFrame(int64_t frame) override;
    void Draw(const RenderView& view) override;
    void EndFrame() override;

    int drawCalls() const { return drawCalls_; }  // in the last frame, shadow pass included

    bool shadows = true;
    static constexpr int kShadowSize = 1024;      // texels across the sun's depth map
    static constexpr float kShadowHalf = 55;      // metres from its centre to its edge
    static constexpr float kShadowDepth = 200;    // metres toward and away from the sun

    // Where the default sun shines from (world space, toward the light), and its colour, for
    // views that carry none (scenes bring theirs through Light).
    static Vector3 SunDirection();
    static constexpr Color kSunColor{1.0f, 0.956f, 0.839f, 1.0f};

private:
    void Clear(const RenderView& view);
    void DrawMeshes(const RenderView& view);
    void DrawSky(const RenderView& view);
    void DrawLines(const RenderView& view);
    void DrawBlobs(const RenderView& view);
    void SetFog(GlProgram& program, const RenderView& view);
    bool WantsShadows(const RenderView& view) const;
    void ShadowPass(const RenderView& view);

    struct U {
        int model, view, proj, normal, color, texST, tex, sunDir, sunColor, ambient, eye, time,
            shadowMap, shadowBias, shadowMatrix;
    };
    // Kinds of surface, each its own compiled program.
    enum : int {
        kLit = 1, kTex = 2, kChecker = 4, kStripes = 8, kWater = 16, kFade = 32, kBoxMap = 64,
        kShadowed = 128
    };
    struct MeshVariant {
        std::unique_ptr<GlProgram> program;
        U u{};
        uint64_t viewSerial = 0;
    };
    MeshVariant& Variant(int key);
    struct Item {
        size_t index;
        int key;
        unsigned tex;
        float order;
        bool opaque, flat;
        int queue;
    };

    std::unique_ptr<GlProgram> sky_, line_, depth_;
    std::unordered_map<int, MeshVariant> variants_;
    uint64_t viewSerial_ = 0;
    bool skyPending_ = false;  // the view clears to the sky: drawn after its opaque meshes
    std::vector<Item> items_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    int depthModel_ = -1;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    Matrix4x4 shadowMatrix_ = Matrix4x4::identity();

    unsigned emptyVao_ = 0;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    int drawCalls_ = 0;
    int counting_ = 0;
};

}  // namespace quill
