/*
 * Finds the fields an opacity or colour tween drives and gives them one interface of packed
 * values. ForAlpha walks the object tree and stops at groups, while ForColor looks at one object
 * and ignores groups. The resulting bindings keep the field and a Ref to its component, so callers
 * resolve the Ref first and pass the component to each accessor.
 */
#include "engine/tween/GraphicBinding.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/script/Value.h"

namespace quill {

namespace {

const FieldInfo* WritableField(const Component& c, const char* name, FieldType::Kind kind) {
    if (!c.type()) return nullptr;
    const FieldInfo* f = c.type()->FindField(name);
    // A field of the right name but another kind is passed over, so the accessors can convert its
    // value without checking.
    if (!f || f->type.kind != kind || f->readOnly || f->isStatic) return nullptr;
    return f;
}

// Graphics of one object, or its group when it has one. True when a group was found.
bool CollectOwn(GameObject* go, bool groups, std::vector<GraphicBinding>& out) {
    bool hasGroup = false;
    if (groups) {
        for (auto& c : go->components()) {
            if (!c->alive()) continue;
            if (const FieldInfo* f = WritableField(*c, "alpha", FieldType::Kind::Float)) {
                out.push_back({Ref<Component>(c.get()), f, true, {}});
                hasGroup = true;
            }
        }
    }
    if (hasGroup) return true;
    for (auto& c : go->components()) {
        if (!c->alive()) continue;
        if (const FieldInfo* f = WritableField(*c, "color", FieldType::Kind::Color))
            out.push_back({Ref<Component>(c.get()), f, false, {}});
    }
    return false;
}

void CollectTree(GameObject* go, std::vector<GraphicBinding>& out) {
    // Returning at a group leaves its children out; without one, this object's graphics are kept
    // and the walk goes on.
    if (CollectOwn(go, true, out)) return;
    for (Transform* child : go->transform()->children())
        if (child->gameObject()->alive()) CollectTree(child->gameObject(), out);
}

}  // namespace

std::vector<GraphicBinding> GraphicBinding::ForAlpha(GameObject* root) {
    std::vector<GraphicBinding> out;
    CollectTree(root, out);
    return out;
}

std::vector<GraphicBinding> GraphicBinding::ForColor(GameObject* go) {
    std::vector<GraphicBinding> out;
    // Passing false for groups means an object with both fields still has its colour driven.
    CollectOwn(go, false, out);
    return out;
}

float GraphicBinding::alpha(Component& c) const {
    return group ? float(field->get(&c).AsNumber()) : field->get(&c).AsColor().a;
}

void GraphicBinding::SetAlpha(Component& c, float a) const {
    if (group) {
        field->set(&c, Value::Float(a));
        return;
    }
    // Only the alpha: the game recolours faded texts while they pulse.
    quill::Color col = field->get(&c).AsColor();
    col.a = a;
    field->set(&c, Value::Col(col));
}

Vector4 GraphicBinding::color(Component& c) const {
    quill::Color col = field->get(&c).AsColor();
    return {col.r, col.g, col.b, col.a};
}

void GraphicBinding::SetColor(Component& c, const Vector4& rgba) const {
    // Alpha is overwritten too, unlike SetAlpha, which keeps the other three channels.
    field->set(&c, Value::Col({rgba.x, rgba.y, rgba.z, rgba.w}));
}

}  // namespace quill
