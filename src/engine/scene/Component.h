#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/script/Routine.h"
#include "engine/script/TypeInfo.h"
#include "engine/script/Value.h"

namespace quill {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Handle of a running waiting routine (StopCoroutine).
struct Coroutine {
    uint64_t id = 0;
};

// A part of a game object. Lifecycle order: Awake, OnEnable, Start, then per frame
// FixedUpdate / Update / LateUpdate, and OnDisable, OnDestroy at the end (see World).
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return go_; }
    Transform* transform() const;
    std::string objectName() const override;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;
    const TypeInfo* type() const { return type_; }
    // The registered type's index (TypeInfo::index); -1 for a type that is not registered.
    int typeIndex() const { return typeIndex_; }
    std::string typeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Delayed calls by method name, on scaled time. They keep running while this component is
    // disabled or its object inactive.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

    // Waiting routines; they stop when the object becomes inactive or is destroyed.
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(const std::string& method);
    Coroutine StartCoroutine(const std::string& method, const Value& arg);
    void StopCoroutine(const std::string& method);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    // Calls a registered method by name (scene bindings, the runner). Throws on unknown names
    // or unfit arguments; a method returning a routine is started as one.
    void CallMethod(const std::string& method, const std::vector<Value>& args = {});

    // Lifecycle, overridden by game components.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics calls.
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

protected:
    Component() = default;
    // Called when `enabled` changes, for engine components that must follow it (colliders).
    virtual void OnEnabledChanged() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* go_ = nullptr;
    const TypeInfo* type_ = nullptr;
    int typeIndex_ = -1;
    uint8_t updateMask_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not yet
    int updateSlot_[3] = {-1, -1, -1};
};

// Script components derive from Behaviour (the name game code is written against).
class Behaviour : public Component {};

template <class T>
constexpr uint8_t UpdateMaskOf() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        m |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        m |= kLateUpdate;
    return m;
}

}  // namespace quill

#include "engine/scene/GameObject.h"

namespace quill {

// Inline: called on every hot path.
inline Transform* Component::transform() const {
    return go_ ? go_->transform() : nullptr;
}
template <class T>
T* Component::GetComponent() const {
    return go_ ? go_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return go_ ? go_->GetComponentInParent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return go_ ? go_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return go_ ? go_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace quill
