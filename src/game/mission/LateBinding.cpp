/*
 * Finds components by registered type name and reads, writes or calls their members through the
 * type tables. Lookups resolve the name in TypeRegistry first and give nullptr when it is unknown.
 * Get, Set and FloatField go through FieldOf, which throws for a field the type lacks.
 */
#include "game/mission/LateBinding.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"

namespace quill {

namespace {
const FieldInfo& FieldOf(const Component& c, const std::string& field) {
    const FieldInfo* f = c.type() ? c.type()->FindField(field) : nullptr;
    if (!f) throw std::invalid_argument(c.typeName() + " has no field '" + field + "'");
    return *f;
}

// Takes the first match in the order GetComponentsInChildren lists them. Components without type
// information are skipped, since there is nothing to test with IsA.
Component* FirstBelow(const GameObject* root, const TypeInfo& type, bool includeInactive) {
    std::vector<Component*> all = root->GetComponentsInChildren<Component>(includeInactive);
    for (Component* c : all)
        if (c->type() && c->type()->IsA(type)) return c;
    return nullptr;
}
}  // namespace

Component* LateBinding::Find(const std::string& typeName, bool includeInactive) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) return nullptr;
    for (GameObject* root : World::Get().AllRoots())
        if (Component* c = FirstBelow(root, *type, includeInactive)) return c;
    return nullptr;
}

Component* LateBinding::On(const GameObject* go, const std::string& typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !go) return nullptr;
    return FirstBelow(go, *type, true);
}

Component* LateBinding::Instance(const std::string& typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) return nullptr;
    // The getter below is called with no object, which only a static field allows; a per-object
    // `Instance` is therefore passed over.
    if (const FieldInfo* f = type->FindField("Instance"); f && f->isStatic) {
        Value v = f->get(nullptr);
        // The value holds an object id, not a pointer. An id that no longer resolves to a
        // Component falls through to the scene search.
        if (v.kind == Value::Kind::Object)
            if (auto* c = dynamic_cast<Component*>(Object::FindById(v.id))) return c;
    }
    return Find(typeName, true);
}

Value LateBinding::Get(const Component& c, const std::string& field) {
    return FieldOf(c, field).get(&c);
}

void LateBinding::Set(Component& c, const std::string& field, const Value& value) {
    FieldOf(c, field).set(&c, value);
}

float LateBinding::FloatField(const Component& c, const std::string& field) {
    Value v = Get(c, field);
    if (!v.isNumber()) throw std::invalid_argument(c.typeName() + "." + field + " is not a number");
    return float(v.AsNumber());
}

void LateBinding::Call(Component& c, const std::string& method, const std::vector<Value>& args) {
    c.CallMethod(method, args);
}

}  // namespace quill
