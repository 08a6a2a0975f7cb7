#pragma once
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace quill {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// What makes an object visible: its materials and shadow flags. Drawn while enabled and its
// object is active (MeshRenderer, LineRenderer).
class Renderer : public Component {
public:
    std::vector<MaterialPtr> sharedMaterials;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    ~Renderer() override;

    // The first material as shared with others (nullptr when there is none).
    MaterialPtr sharedMaterial() const;
    void SetSharedMaterial(MaterialPtr material);
    // This renderer's own copy of its first material, made on first use, so changing it
    // (colour, texture offset) changes no other renderer. A renderer without materials gets a
    // copy of the default one.
    MaterialPtr material();

    // The world-space box around what it draws.
    virtual Bounds bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool tracked_ = false;
};

}  // namespace quill
