/*
 * Reaches mission objects through the type registry and field tables, giving nullptr wherever a
 * step finds nothing. The helpers chain: CurrentParkingTarget goes from the controller to the
 * mission holder, to its NMissionController, to the parking object, and each helper accepts the
 * null of the one before. Callers therefore need to test just the final result.
 */
#include "game/mission/MissionLinks.h"

#include <set>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"
#include "game/session/GameManager.h"

namespace quill {

namespace {
// insert reports true only the first time a text is seen, so repeated lookups log a problem once.
// The set is allocated and never freed, which keeps it usable while other statics are being
// destroyed.
void WarnOnce(const std::string& what) {
    static auto* warned = new std::set<std::string>;
    if (warned->insert(what).second) Debug::LogWarning(what);
}

// A reference may hold a GameObject or a component; a component is turned into the object it sits
// on.
GameObject* AsObject(const Value& v) {
    if (v.kind != Value::Kind::Object) return nullptr;
    Object* o = Object::FindById(v.id);
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
}

const FieldInfo* FieldOf(const Component* c, const std::string& field) {
    if (!c || !c->type()) return nullptr;
    const FieldInfo* f = c->type()->FindField(field);
    if (!f) WarnOnce(c->typeName() + " has no field '" + field + "'");
    return f;
}
}  // namespace

Component* MissionLinks::GameController() {
    const TypeInfo* type = TypeRegistry::Find("NGameController");
    if (!type) return nullptr;
    const FieldInfo* f = type->FindField("Instance");
    if (!f || !f->isStatic) return nullptr;
    const Value v = f->get(nullptr);
    return v.kind == Value::Kind::Object ? dynamic_cast<Component*>(Object::FindById(v.id))
                                         : nullptr;
}

GameObject* MissionLinks::CurrentParkingTarget() {
    GameObject* holder =
        ListObjectField(GameController(), "missions", GameManager::Instance().missionNumber);
    return ObjectField(ComponentOn(holder, "NMissionController"), "carParkingPrefab");
}

void MissionLinks::SecondPath(GameObject* go) {
    // The follower throws when the mission holder has no usable second route, so the call runs
    // inside the engine's guard.
    if (Component* follower = ComponentOn(go, "MissionPathFollower"))
        World::Guard("MissionPathFollower.SecondPath",
                     [follower] { follower->CallMethod("SecondPath"); });
}

GameObject* MissionLinks::ObjectField(const Component* c, const std::string& field) {
    const FieldInfo* f = FieldOf(c, field);
    if (!f) return nullptr;
    const Value v = f->get(c);
    // A null reference is an ordinary value and passes silently; any other kind is warned about,
    // and AsObject then turns it into nullptr.
    if (v.kind != Value::Kind::Object && !v.isNull())
        WarnOnce(c->typeName() + "." + field + " is not a reference");
    return AsObject(v);
}

GameObject* MissionLinks::ListObjectField(const Component* c, const std::string& field, int index) {
    const FieldInfo* f = FieldOf(c, field);
    if (!f) return nullptr;
    const Value v = f->get(c);
    if (v.kind != Value::Kind::List) {
        WarnOnce(c->typeName() + "." + field + " is not a list");
        return nullptr;
    }
    // An index outside the list gives nullptr without a warning, unlike a field of the wrong kind.
    if (index < 0 || index >= int(v.list.size())) return nullptr;
    return AsObject(v.list[std::size_t(index)]);
}

Component* MissionLinks::ComponentOn(const GameObject* go, const std::string& typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    return go && type ? go->GetComponent(*type) : nullptr;
}

}  // namespace quill
