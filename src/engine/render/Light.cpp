#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Quaternion.h"
#include "engine/scene/Transform.h"

namespace quill {

namespace {

std::vector<Light*>& Lights() {
    // Leaked: lights may be torn down by the world at exit.
    static auto* lights = new std::vector<Light*>();
    return *lights;
}

Registration<Light, Behaviour> lightType("Light", [](auto& t) {
    t.Field("type", &Light::type, {"Spot", "Directional", "Point"});
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
});

}  // namespace

Light::~Light() {
    if (tracked_) std::erase(Lights(), this);
}

void Light::OnEnable() {
    if (!tracked_) Lights().push_back(this);
    tracked_ = true;
}

void Light::OnDisable() {
    if (tracked_) std::erase(Lights(), this);
    tracked_ = false;
}

const std::vector<Light*>& Light::allLights() {
    return Lights();
}

Light* Light::sun() {
    for (Light* l : Lights())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

Vector3 Light::DefaultSunDirection() {
    // A light shines along its forward axis; shading wants the way back to it.
    return -(Quaternion::Euler(50, -30, 0) * Vector3::forward());
}

Light::Sun Light::CurrentSun() {
    const Light* l = sun();
    if (!l) return {DefaultSunDirection(), kDefaultSunColor};
    const Vector3 toward = -(l->transform()->rotation() * Vector3::forward());
    const float k = std::max(0.0f, l->intensity);
    return {toward.normalized(), Color{l->color.r * k, l->color.g * k, l->color.b * k, 1}};
}

}  // namespace quill
