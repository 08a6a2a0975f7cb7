/*
 * Keeps one process-wide table of component types, by name and by C++ type, and answers questions
 * about a type by walking its chain of bases. Add stores each TypeInfo in the name map, which owns
 * it; the type map only points to it. base() looks the parent up in that table on each call, and
 * IsA, FindField, FindMethod and AllFields loop over base(). CheckReferenceType uses the same
 * chain to decide whether a live object fits a reference field.
 */
#include "engine/script/TypeInfo.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace quill {

namespace {
struct Types {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on first use, so registrations that run during static initialisation in other source files
// find the maps ready, whatever the order.
Types& types() {
    static Types t;
    return t;
}
}  // namespace

TypeInfo* TypeRegistry::Find(const std::string& name) {
    std::lock_guard lock(types().mutex);
    auto it = types().byName.find(name);
    return it == types().byName.end() ? nullptr : it->second.get();
}

TypeInfo* TypeRegistry::Of(std::type_index t) {
    std::lock_guard lock(types().mutex);
    auto it = types().byType.find(t);
    return it == types().byType.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    std::lock_guard lock(types().mutex);
    auto& slot = types().byName[info.name];
    if (slot) throw std::logic_error("component type registered twice: " + info.name);
    slot = std::make_unique<TypeInfo>(std::move(info));
    // The new entry is already counted, so the third type added gets 3 - 1 = 2.
    slot->index = int(types().byName.size()) - 1;
    types().byType[slot->cppType] = slot.get();
    return *slot;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::lock_guard lock(types().mutex);
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : types().byName) out.push_back(t.get());
    return out;
}

// A base that is not registered yet also gives null and is found once it is, so a derived type may
// be registered before its base.
const TypeInfo* TypeInfo::base() const {
    return baseType == typeid(void) ? nullptr : TypeRegistry::Of(baseType);
}

// Compares addresses, so both sides must be the registry's own entries, not copies.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == &other) return true;
    return false;
}

// The first match wins, so a derived field hides a base field of the same name. The pointer leads
// into a fields vector, and adding a field there can invalidate it.
const FieldInfo* TypeInfo::FindField(const std::string& field) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& method) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

const std::vector<const FieldInfo*>& TypeInfo::AllFields() const {
    FieldList& kept = allFields_;
    size_t i = 0;
    bool same = true;
    // The kept list is good only while the chain has the same types with the same field counts.
    // With 2 own fields and 3 in the base, madeFrom is (own, 2), (base, 3); a fourth base field
    // makes 4 != 3 and forces a rebuild.
    for (const TypeInfo* t = this; t && same; t = t->base(), ++i)
        same = i < kept.madeFrom.size() && kept.madeFrom[i].first == t &&
               kept.madeFrom[i].second == t->fields.size();
    if (same && i == kept.madeFrom.size() && i > 0) return kept.fields;
    kept.fields.clear();
    kept.madeFrom.clear();
    for (const TypeInfo* t = this; t; t = t->base()) kept.madeFrom.emplace_back(t, t->fields.size());
    for (auto it = kept.madeFrom.rbegin(); it != kept.madeFrom.rend(); ++it)
        for (auto& f : it->first->fields) kept.fields.push_back(&f);
    return kept.fields;
}

const TypeInfo* FieldType::componentInfo() const {
    return TypeRegistry::Of(componentType);
}

std::string FieldType::Describe() const {
    switch (kind) {
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "int";
        case Kind::Float:
            return "number";
        case Kind::String:
            return "text";
        case Kind::Vector2:
            return "vector2";
        case Kind::Vector3:
            return "vector3";
        case Kind::Quaternion:
            return "rotation";
        case Kind::Color:
            return "colour";
        case Kind::GameObject:
            return "object reference";
        case Kind::Component: {
            auto* t = componentInfo();
            return "reference to " + (t ? t->name : std::string("component"));
        }
        case Kind::Event:
            return "event";
        case Kind::List:
            // Recurses, so a list of Starter references reads "list of reference to Starter".
            return "list of " + (element ? element->Describe() : std::string("?"));
    }
    return "?";
}

void ThrowValueMismatch(const std::string& field, const char* expected, const Value& got) {
    throw std::invalid_argument("field '" + field + "': expected " + expected + ", got " +
                                Value::KindName(got.kind));
}

void CheckReferenceType(uint64_t id, std::type_index type, const std::string& field) {
    if (id == 0) return;
    Object* o = Object::FindAny(id);
    if (!o) return;  // gone already: reads as none
    if (type == typeid(GameObject)) {
        if (!dynamic_cast<GameObject*>(o))
            throw std::invalid_argument("field '" + field +
                                        "': expected an object, got a component");
        return;
    }
    auto* c = dynamic_cast<Component*>(o);
    const TypeInfo* want = TypeRegistry::Of(type);
    // An unregistered field type leaves want null, and then any component passes. When want is
    // known, a component without type information is refused.
    if (!c || (want && (!c->type() || !c->type()->IsA(*want))))
        throw std::invalid_argument("field '" + field + "': expected a " +
                                    (want ? want->name : std::string("component")) + ", got " +
                                    (c ? c->typeName() : std::string("an object")));
}

}  // namespace quill
