#pragma once
#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace quill {

// A scene's own fog, ambient light and sky: copied into RenderSettings when the object wakes,
// and the defaults put back when it goes (so the next scene starts from them, not from ours).
class SceneLighting : public Component {
public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    FogMode fogMode = FogMode::Linear;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1};
    MaterialPtr skybox;  // none: the default sky

    void Awake() override;
    void OnDestroy() override;
    // Writes the fields into RenderSettings.
    void Apply() const;
};

}  // namespace quill
