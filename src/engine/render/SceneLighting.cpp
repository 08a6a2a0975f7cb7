/*
 * Copies a scene's lighting fields into the static RenderSettings on Awake and resets those on
 * destruction. The settings are shared, so the last SceneLighting to apply wins, and destroying
 * any one of them resets the values for all.
 */
#include "engine/render/SceneLighting.h"


namespace quill {

void SceneLighting::Awake() {
    Apply();
}

void SceneLighting::OnDestroy() {
    RenderSettings::Reset();
}

void SceneLighting::Apply() const {
    // Later changes to the fields show only after Apply runs again.
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::skybox = skybox ? skybox : Material::Load("Default-Skybox");
}

namespace {
Registration<SceneLighting, Component> sceneLightingType("SceneLighting", [](auto& t) {
    t.Field("fog", &SceneLighting::fog);
    t.Field("fogColor", &SceneLighting::fogColor);
    // The names follow FogMode's declaration order; keep the two in step.
    t.Field("fogMode", &SceneLighting::fogMode, {"Linear", "Exponential", "ExponentialSquared"});
    t.Field("fogDensity", &SceneLighting::fogDensity);
    t.Field("fogStartDistance", &SceneLighting::fogStartDistance);
    t.Field("fogEndDistance", &SceneLighting::fogEndDistance);
    t.Field("ambientLight", &SceneLighting::ambientLight);
    t.Field("skybox", &SceneLighting::skybox);
});
}  // namespace

}  // namespace quill
