#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"

namespace quill {

// Everything one camera draws in one frame, gathered by the engine so a backend never walks
// the scene: the camera's matrices and clear, the scene's fog and sky, the meshes and lines.
struct RenderView {
    struct Draw {
        uint64_t renderer = 0;
        MeshPtr mesh;
        Matrix4x4 model;
        std::vector<MaterialPtr> materials;
        bool castShadows = true;
    };
    struct Line {
        uint64_t renderer = 0;
        std::vector<Vector3> points;  // world space
        float startWidth = 1, endWidth = 1;
        Color startColor, endColor;
        bool loop = false;
        MaterialPtr material;
    };
    // A soft dark disc laid on the ground under a body, standing in for its shadow.
    struct Blob {
        Vector3 centre;        // on the ground
        Vector3 normal;        // the ground's
        float radius = 1;      // half its size across
        float opacity = 0.5f;  // at the centre, fading to nothing at the rim
        // Long bodies cast long blobs: the half length along `forward` (on the ground), when
        // larger than the radius.
        Vector3 forward{0, 0, 1};
        float length = 0;
    };

    uint64_t camera = 0;
    std::string cameraName;
    Matrix4x4 view, projection;
    int pixelWidth = 0, pixelHeight = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    float farClipPlane = 0;
    bool fog = false;
    Color fogColor;
    float fogDensity = 0;
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogStartDistance = 0, fogEndDistance = 0;
    Color ambientLight;
    Vector3 sunDirection;  // toward the sun
    Color sunColor;        // times its intensity
    MaterialPtr skybox;
    std::vector<Draw> draws;  // in render-queue order
    std::vector<Line> lines;
    std::vector<Blob> blobs;
    // How many meshes and lines the camera draws; also set when only counts are asked for.
    int drawCount = 0, lineCount = 0;
    // Where on the screen the view goes, in pixels from the bottom-left; an empty rect is the
    // whole screen.
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    bool skip = false;  // nothing to draw this frame (its rectangle is hidden)
};

}  // namespace quill
