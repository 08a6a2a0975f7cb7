#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace quill {

class Component;
class Transform;
class TypeInfo;

// A scene object: name, tag, layer, own active flag, a Transform and components it owns.
class GameObject : public Object {
public:
    // A new active object at the root of the active scene.
    static GameObject* Create(const std::string& name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    std::string objectName() const override { return name; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }

    Transform* transform() const { return transform_; }
    GameObject* parentObject() const;
    // Handle of the scene it belongs to (World::kPersistentScene once it survives loads).
    int sceneHandle() const;
    // Template objects (loaded from resources) live outside every scene and never run.
    bool isTemplate() const { return template_; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Look-ups over the live scenes; active objects only.
    // `Find` takes a name, or a path "Root/Child" from a root.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class World;
    friend class Transform;
    explicit GameObject(std::string n);
    Component* Attach(std::unique_ptr<Component> c, const TypeInfo* type, uint8_t mask);
    void CollectInChildren(std::vector<GameObject*>& out, bool includeInactive) const;
    // The same below an object already known to be collected (active in hierarchy when
    // inactive ones are left out), so no child walks its parent chain again.
    void CollectBelow(std::vector<GameObject*>& out, bool includeInactive) const;

    bool activeSelf_ = true;
    bool template_ = false;
    bool suspended_ = false;  // being built: no lifecycle until committed
    int scene_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace quill

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace quill {

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c), TypeRegistry::Of<T>(), UpdateMaskOf<T>());
    return raw;
}

// dynamic_cast<T*>(c), remembered per registered component type: whether an object is a T, and
// where its T part sits, depends only on its type, so each type is cast once for each T.
template <class T>
T* CastComponent(Component* c) {
    constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNotA = PTRDIFF_MIN + 1;
    const int type = c->typeIndex();
    if (type < 0) return dynamic_cast<T*>(c);
    static std::vector<std::ptrdiff_t> offsets;  // by type index
    if (std::size_t(type) >= offsets.size()) offsets.resize(std::size_t(type) + 1, kUnknown);
    std::ptrdiff_t& offset = offsets[std::size_t(type)];
    if (offset == kUnknown) {
        T* t = dynamic_cast<T*>(c);
        offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
        return t;
    }
    return offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (c->alive())
            if (auto* t = CastComponent<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (c->alive())
            if (auto* t = CastComponent<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<GameObject*> objs;
    CollectInChildren(objs, includeInactive);
    for (auto* o : objs)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<GameObject*> objs;
    CollectInChildren(objs, includeInactive);
    std::vector<T*> out;
    for (auto* o : objs)
        for (auto& c : o->components_)
            if (c->alive())
                if (auto* t = CastComponent<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parentObject())
        if (auto* c = g->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace quill
