#pragma once
#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace quill {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The scene's fog, ambient light and sky, read by every camera each frame. Only statics: the
// class is a (never made) component so reflection, the runner and the console can reach them
// as `RenderSettings.fog` and so on.
class RenderSettings final : public Component {
public:
    RenderSettings() = delete;

    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline float fogDensity = 0.01f;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    static inline Color ambientLight{0.212f, 0.227f, 0.259f, 1};
    static MaterialPtr skybox;  // "Default-Skybox" at start

    // Back to the start values (a fresh scene).
    static void Reset();
};

}  // namespace quill
