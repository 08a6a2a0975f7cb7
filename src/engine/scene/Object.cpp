/*
 * Gives each object an id from a counter and keeps a map from id to address, which is how weak
 * handles find their targets.
 */
#include "engine/scene/Object.h"

#include <unordered_map>

namespace quill {

namespace {
struct Registry {
    std::unordered_map<uint64_t, Object*> objects;
    uint64_t next = 1;
};
// Never destroyed: objects held by other statics may go after it would have.
Registry& registry() {
    static auto* r = new Registry();
    return *r;
}
}  // namespace

Object::Object() : id_(registry().next++) {
    registry().objects.emplace(id_, this);
}

Object::~Object() {
    // Makes each Ref drop its remembered pointer and ask the registry again, where this id is
    // about to vanish.
    ++lifeChanges_;
    registry().objects.erase(id_);
}

Object* Object::FindById(uint64_t id) {
    // Ids start at 1, so 0 is free to mean "no object".
    if (id == 0) return nullptr;
    auto& objs = registry().objects;
    auto it = objs.find(id);
    if (it == objs.end() || it->second->destroyed_) return nullptr;
    return it->second;
}

Object* Object::FindAny(uint64_t id) {
    auto& objs = registry().objects;
    auto it = objs.find(id);
    return it == objs.end() ? nullptr : it->second;
}

}  // namespace quill
