/*
 * Answers questions about an object by walking two structures: its own component list and the
 * Transform hierarchy above and below it. Changes that can affect lifecycle, such as a new
 * component or a flipped active flag, are recorded here first and then passed to the World. The
 * look-ups by name and tag gather objects from the World's roots through the same downward walk
 * that the component searches in the header use, so they share its order and its rules for
 * inactive and destroyed objects.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/scene/World.h"

namespace quill {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Components go first (they may look at their object while going), the Transform last.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

GameObject* GameObject::Create(const std::string& name) {
    return World::Get().CreateObject(name);
}

bool GameObject::activeInHierarchy() const {
    // The suspended and template flags count only on the object itself; from the ancestors only
    // the own active flag is read.
    if (!activeSelf_ || suspended_ || template_) return false;
    for (Transform* p = transform_->parent(); p; p = p->parent())
        if (!p->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Taken before the flag flips, because the World is handed the old state. Under an inactive
    // parent it is false, and the object stays inactive whichever way the flag goes.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    World::Get().OnActiveChanged(this, was);
}

GameObject* GameObject::parentObject() const {
    return transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

int GameObject::sceneHandle() const {
    // Only the root's handle counts, so a child follows its root whatever its own scene_ holds.
    return transform_->root()->gameObject()->scene_;
}

Component* GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo* type, uint8_t mask) {
    Component* raw = c.get();
    raw->go_ = this;
    raw->type_ = type;
    // An index of -1 makes CastComponent fall back to a plain dynamic_cast, since there is no type
    // to remember the result under.
    raw->typeIndex_ = type ? type->index : -1;
    raw->updateMask_ = mask;
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        transform_ = t;
        raw->awoken_ = true;
    }
    // The list owns the component before the World hears of it, so code run from that call can
    // already find it with GetComponent.
    components_.push_back(std::move(c));
    World::Get().Restructured();
    if (!suspended_ && !template_ && raw != transform_) World::Get().OnComponentAdded(raw);
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) throw std::invalid_argument("type " + type.name + " cannot be created");
    return Attach(type.create(), &type, type.updateMask);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->alive() && c->type() && c->type()->IsA(type)) return c.get();
    return nullptr;
}

void GameObject::CollectInChildren(std::vector<GameObject*>& out, bool includeInactive) const {
    // The parent chain is checked once here; CollectBelow relies on that and tests only each
    // child's own flags.
    if (!includeInactive && !activeInHierarchy()) return;
    if (!alive()) return;
    CollectBelow(out, includeInactive);
}

void GameObject::CollectBelow(std::vector<GameObject*>& out, bool includeInactive) const {
    // An object goes in before its children, which makes GetComponentInChildren prefer the object
    // itself, then the first child's whole branch.
    out.push_back(const_cast<GameObject*>(this));
    for (Transform* t : transform_->children()) {
        const GameObject* child = t->gameObject();
        // Below an active parent, a child is active in hierarchy on its own flags alone.
        if (!includeInactive && (!child->activeSelf_ || child->suspended_ || child->template_))
            continue;
        // Skipping a destroyed child also skips everything beneath it.
        if (child->alive()) child->CollectBelow(out, includeInactive);
    }
}

namespace {
// "A/B/C": the root A (active scene first), then children by name.
GameObject* FindPath(const std::string& path, bool activeOnly) {
    size_t slash = path.find('/');
    // For "A/B/C" this is "A" and the Transform search below gets "B/C"; without a slash it is the
    // whole text.
    std::string first = path.substr(0, slash);
    for (GameObject* root : World::Get().AllRoots()) {
        if (root->name != first) continue;
        // Several roots may share a name, so a root that is inactive or lacks the rest of the path
        // doesn't end the search.
        if (activeOnly && !root->activeInHierarchy()) continue;
        if (slash == std::string::npos) return root;
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        if (t && (!activeOnly || t->gameObject()->activeInHierarchy())) return t->gameObject();
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
    if (nameOrPath.find('/') != std::string::npos) return FindPath(nameOrPath, true);
    std::vector<GameObject*> all;
    for (GameObject* root : World::Get().AllRoots()) root->CollectInChildren(all, false);
    for (GameObject* g : all)
        if (g->name == nameOrPath) return g;
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> all, out;
    for (GameObject* root : World::Get().AllRoots()) root->CollectInChildren(all, false);
    for (GameObject* g : all)
        if (g->tag == tag) out.push_back(g);
    return out;
}

}  // namespace quill
