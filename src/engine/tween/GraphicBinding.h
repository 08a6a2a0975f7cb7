#pragma once
#include <vector>

#include "engine/core/Vector4.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/TypeInfo.h"

namespace quill {

class GameObject;

// A component whose opacity or colour a tween drives, found by reflection so the tween system
// needs no UI or render class: a float field `alpha` makes an opacity group, a Color field
// `color` a graphic (image, text, material).
struct GraphicBinding {
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    bool group = false;  // `alpha` field rather than `color`
    Vector4 from;        // alpha in x, or the whole colour

    // For an alpha tween: the groups and graphics of `root` and of its children (inactive ones
    // too, so a faded dialog stays faded when a part of it shows later). A group covers its
    // subtree, so nothing below it is driven twice.
    static std::vector<GraphicBinding> ForAlpha(GameObject* root);
    // For a colour tween: the graphics of the object itself.
    static std::vector<GraphicBinding> ForColor(GameObject* go);

    float alpha(Component& c) const;
    void SetAlpha(Component& c, float a) const;
    Vector4 color(Component& c) const;
    void SetColor(Component& c, const Vector4& rgba) const;
};

}  // namespace quill
