/*
 * Compares the object's height with the water level each frame and swaps scenery and main camera
 * settings when it changes sides. The two flags act as a latch: each branch clears its own flag
 * and sets the other's, so a branch runs once and then waits for the opposite crossing. Start
 * records the scene's fog and skybox and prepares the camera's background colour, which Update
 * later reveals by changing how the camera clears.
 */
#include "game/mission/UnderWater.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace quill {

namespace {
void SetActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

void UnderWater::Start() {
    defaultFog = RenderSettings::fog;
    defaultFogColor = RenderSettings::fogColor;
    defaultFogDensity = RenderSettings::fogDensity;
    defaultSkybox = RenderSettings::skybox;
    // This colour shows once the dive switches clearing to SolidColor; while the camera clears to
    // the skybox it stays unseen.
    if (Camera* cam = Camera::main()) cam->backgroundColor = Color{0, 0.4f, 0.7f, 1};
}

void UnderWater::Update() {
    // A height exactly at the level counts as above: with level 7, 6.99 dives and 7.0 surfaces.
    const float y = transform()->position().y;
    // The camera is looked up only on a crossing: the search walks the whole scene.
    if (y < float(underwaterLevel) && justOnce) {
        Camera* cam = Camera::main();
        SetActive(outWaterEnvoirnment, false);
        SetActive(underWaterEnvoirnment, true);
        // Without a main camera the scenery and flags still change, so the camera settings are not
        // tried again until a later crossing.
        if (cam) {
            cam->clearFlags = CameraClearFlags::SolidColor;
            cam->farClipPlane = kBelowFarClip;
        }
        justOnce = false;
        justOnce2 = true;
    } else if (y >= float(underwaterLevel) && justOnce2) {
        Camera* cam = Camera::main();
        SetActive(outWaterEnvoirnment, true);
        SetActive(underWaterEnvoirnment, false);
        justOnce = true;
        justOnce2 = false;
        if (cam) {
            cam->clearFlags = CameraClearFlags::Skybox;
            cam->farClipPlane = kAboveFarClip;
        }
    }
}

namespace {
Registration<UnderWater, Behaviour> underWaterType("UnderWater", [](auto& t) {
    t.Field("underwaterLevel", &UnderWater::underwaterLevel);
    t.Field("defaultFog", &UnderWater::defaultFog);
    t.Field("defaultFogColor", &UnderWater::defaultFogColor);
    t.Field("defaultFogDensity", &UnderWater::defaultFogDensity);
    t.Field("defaultSkybox", &UnderWater::defaultSkybox);
    t.Field("noSkybox", &UnderWater::noSkybox);
    t.Field("justOnce", &UnderWater::justOnce);
    t.Field("justOnce2", &UnderWater::justOnce2);
    t.Field("underWaterEnvoirnment", &UnderWater::underWaterEnvoirnment);
    t.Field("outWaterEnvoirnment", &UnderWater::outWaterEnvoirnment);
    t.Field("waterFog", &UnderWater::waterFog);
    t.Field("colorCorrectionCurves", &UnderWater::colorCorrectionCurves);
});
}  // namespace

}  // namespace quill
