/*
 * Puts a renderer on RenderSystem's list when enabled and takes it off when disabled or destroyed;
 * tracked_ remembers which, so repeated calls change nothing. The material methods all work on the
 * first entry of sharedMaterials.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderSystem.h"

namespace quill {

Renderer::~Renderer() {
    // Covers destruction without a prior OnDisable, which would leave a dangling pointer in the
    // list.
    if (tracked_) RenderSystem::Get().Remove(this);
}

void Renderer::OnEnable() {
    if (!tracked_) RenderSystem::Get().Add(this);
    tracked_ = true;
}

void Renderer::OnDisable() {
    if (tracked_) RenderSystem::Get().Remove(this);
    tracked_ = false;
}

MaterialPtr Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
}

MaterialPtr Renderer::material() {
    // An empty first slot counts as having no material. The default put there is shared, so the
    // next step copies it before the caller can change it.
    if (sharedMaterials.empty() || !sharedMaterials[0])
        SetSharedMaterial(Material::Load("Default-Material"));
    // Copies are never shared, so one made earlier is this renderer's own.
    if (!sharedMaterials[0]->isInstance()) sharedMaterials[0] = sharedMaterials[0]->Instantiate();
    return sharedMaterials[0];
}

namespace {
Registration<Renderer, Component> rendererType("Renderer", [](auto& t) {
    t.Field("materials", &Renderer::sharedMaterials);
    t.Field("shadowCastingMode", &Renderer::shadowCastingMode,
            {"Off", "On", "TwoSided", "ShadowsOnly"});
    t.Field("receiveShadows", &Renderer::receiveShadows);
});
}  // namespace

}  // namespace quill
