/*
 * Restores the scene-wide fog, ambient light and sky to their start values and exposes them to
 * reflection as static fields.
 */
#include "engine/render/RenderSettings.h"

namespace quill {

// Runs during static initialisation, in no fixed order against globals defined in other source
// files.
MaterialPtr RenderSettings::skybox = Material::Load("Default-Skybox");

// Repeats the initialisers in the class and the skybox above, so a new default has to be set in
// both places.
void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogDensity = 0.01f;
    fogMode = FogMode::ExponentialSquared;
    fogStartDistance = 0;
    fogEndDistance = 300;
    ambientLight = {0.212f, 0.227f, 0.259f, 1};
    skybox = Material::Load("Default-Skybox");
}

namespace {
Registration<RenderSettings, Component> renderSettingsType("RenderSettings", [](auto& t) {
    t.StaticField("fog", &RenderSettings::fog);
    t.StaticField("fogColor", &RenderSettings::fogColor);
    t.StaticField("fogDensity", &RenderSettings::fogDensity);
    t.StaticField("fogMode", &RenderSettings::fogMode);
    t.StaticField("fogStartDistance", &RenderSettings::fogStartDistance);
    t.StaticField("fogEndDistance", &RenderSettings::fogEndDistance);
    t.StaticField("ambientLight", &RenderSettings::ambientLight);
    t.StaticField("skybox", &RenderSettings::skybox);
});
}  // namespace

}  // namespace quill
