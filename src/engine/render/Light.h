#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace quill {

enum class LightType { Spot, Directional, Point };

// A light in the scene. The renderer lights meshes by one sun: the first enabled directional
// light, or, when a scene has none, the default sun (rotation 50, -30, 0, warm white).
class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color{1, 0.956f, 0.839f, 1};
    float intensity = 1;

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;

    // Enabled lights, in the order they became enabled.
    static const std::vector<Light*>& allLights();
    // The first enabled directional light, or nullptr.
    static Light* sun();

    // The sun's light: the way back toward it (unit) and its colour times intensity.
    struct Sun {
        Vector3 towardLight;
        Color color;
    };
    static Sun CurrentSun();
    static Vector3 DefaultSunDirection();
    static constexpr Color kDefaultSunColor{1, 0.956f, 0.839f, 1};

private:
    bool tracked_ = false;
};

}  // namespace quill
