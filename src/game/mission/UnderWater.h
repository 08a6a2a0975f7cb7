#pragma once
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// Switches the look between above and below the water surface by this object's height: the
// two scenery sets, how the main camera clears (its solid background colour below, the sky
// above) and its far clip plane (1000 below, 500 above). Each switch happens once per crossing
// (`justOnce` arms the dive, `justOnce2` the surfacing); with the defaults the first frame above
// the water sets the above-water look and a start below the water waits for the first rise.
class UnderWater : public Behaviour {
public:
    static constexpr float kBelowFarClip = 1000;
    static constexpr float kAboveFarClip = 500;

    int32_t underwaterLevel = 7;
    bool defaultFog = false;
    Color defaultFogColor;
    float defaultFogDensity = 0;
    MaterialPtr defaultSkybox;
    MaterialPtr noSkybox;
    bool justOnce = false;
    bool justOnce2 = true;
    Ref<GameObject> underWaterEnvoirnment;
    Ref<GameObject> outWaterEnvoirnment;
    Ref<GameObject> waterFog;
    Ref<Component> colorCorrectionCurves;

    void Start() override;
    void Update() override;
};

}  // namespace quill
