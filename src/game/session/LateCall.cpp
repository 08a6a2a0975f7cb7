/*
 * Resolves types, static instances and methods by name through the type registry, turning a failed
 * lookup into nullptr.
 */
#include "game/session/LateCall.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/script/TypeInfo.h"

namespace quill {

Component* LateCall::ComponentOf(const GameObject* object, const std::string& type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    return object && info ? object->GetComponent(*info) : nullptr;
}

Component* LateCall::StaticInstance(const std::string& type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    const FieldInfo* field = info ? info->FindField("Instance") : nullptr;
    if (!field || !field->isStatic) return nullptr;
    // The field's value carries an object id, which is looked up on each call; an object that is
    // not a Component gives nullptr.
    return dynamic_cast<Component*>(Object::FindById(field->get(nullptr).id));
}

bool LateCall::Call(Component* target, const std::string& method) {
    if (!target) return false;
    target->CallMethod(method);
    return true;
}

}  // namespace quill
