#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace quill {

// Owns every game object and runs the frame: time, fixed steps, input, Starts, Updates,
// delayed calls and routines, tweens, animators, LateUpdates, rendering, end-of-frame waits,
// deferred destroys and the pending scene load, in that order. Engine systems plug into the
// phases with hooks; game code never talks to World directly beyond Destroy/Instantiate.
class World {
public:
    enum class Phase { PhysicsStep, Input, Tweens, Animators, Render, SceneLoad };
    static constexpr int kPersistentScene = -1;

    static World& Get();
    // Destroys everything at once (OnDisable/OnDestroy run) and resets time: a fresh world.
    void Reset();

    // One frame of `realSeconds` (headless: exactly 1/targetFrameRate).
    void Tick(double realSeconds);

    int AddHook(Phase phase, std::function<void()> hook);
    void RemoveHook(int id);

    // Scenes: objects belong to the active scene or to the persistent set.
    int activeScene() const { return activeScene_; }
    int NewScene();
    void SetActiveScene(int handle) {
        activeScene_ = handle;
        Restructured();
    }
    // Destroys every object of a scene now (used by scene loads at the end of a frame).
    void UnloadScene(int handle);
    std::vector<GameObject*> RootsOf(int handle) const;
    // Active scene first, then the persistent set (the order look-ups use).
    std::vector<GameObject*> AllRoots() const;

    void Destroy(Object* obj, float delay = 0);
    void DestroyImmediate(Object* obj);
    void DontDestroyOnLoad(GameObject* obj);

    // Deep copy of an object tree; references inside it point to the copies.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);

    // Objects built by the content loader start suspended (no lifecycle), then are committed
    // to a scene, or kept as templates.
    GameObject* CreateSuspended(const std::string& name);
    // A copy not yet committed (no lifecycle ran).
    GameObject* CloneSuspended(const GameObject* original, Transform* parent);
    void Commit(GameObject* root, int sceneHandle);
    void MakeTemplate(GameObject* root);

    // Runs `fn` and logs any exception with `what` (component and object named); never throws.
    static bool Guard(const std::string& what, const std::function<void()>& fn);
    // The same for hot paths: the label is only built when something was thrown.
    template <class F, class L>
    static bool Guarded(F&& fn, L&& label) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            LogException(label(), e.what());
        } catch (...) {
            LogException(label(), "unknown exception");
        }
        return false;
    }
    static void LogException(const std::string& what, const std::string& message);

    // Lifecycle plumbing used by GameObject, Component and Transform.
    GameObject* CreateObject(const std::string& name);
    void OnComponentAdded(Component* c);
    void OnEnabledChanged(Component* c);
    void OnActiveChanged(GameObject* go, bool wasActiveInHierarchy);
    void OnParentChanged(GameObject* go, bool wasActiveInHierarchy, bool wasRoot);

    // Objects, components, parents, sibling order or scenes changed: look-up lists by type
    // are rebuilt on their next use.
    void Restructured() {
        ++structure_;
        ++activeTree_;
    }
    // Moves on every structural change and every change of what is active in hierarchy, so
    // a list of the active objects below some object can be kept until it moves.
    uint64_t activeTreeVersion() const { return activeTree_; }
    // Every live component of type T (derived types too) under the live scenes' roots, in
    // scene order, inactive ones included. Rebuilt only after a structural change, so
    // FindObjectsOfType does not walk the whole scene each call.
    template <class T>
    const std::vector<Component*>& ComponentsOfType();

    size_t objectCount() const { return objects_.size(); }
    size_t updatingCount(int list) const;

private:
    World();
    void Activate(GameObject* go);
    void Deactivate(GameObject* go);
    void Live(Component* c);
    void Unlive(Component* c);
    void AwakeIfNeeded(Component* c);
    void RunList(int list, void (Component::*fn)(), const char* what);
    void RunStarts();
    void RunHooks(Phase p);
    void FlushDestroys();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void RemoveRoot(GameObject* go);
    void AddRoot(GameObject* go, int scene);
    void CollectTree(GameObject* go, std::vector<GameObject*>& out) const;

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> updaters_[3];  // FixedUpdate, Update, LateUpdate; nullptr = removed
    size_t updaterHoles_[3] = {0, 0, 0};
    std::vector<Ref<Component>> pendingStarts_;
    struct PendingDestroy {
        uint64_t id;
        double at;  // scaled time
    };
    std::vector<PendingDestroy> destroyQueue_;
    struct Hook {
        int id;
        Phase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    int nextHook_ = 1;
    int activeScene_ = 1;
    int nextScene_ = 2;
    double fixedAccumulator_ = 0;
    struct TypeIndex {
        uint64_t structure = 0;
        std::vector<Component*> all;
    };
    std::unordered_map<std::type_index, TypeIndex> byType_;
    // Every component under AllRoots in scene order (dead ones too), walked once per structure:
    // the lists by type are filtered from it, so a frame that spawns something and then looks
    // up several types walks the scene once, not once per type.
    const std::vector<Component*>& SceneComponents();
    std::vector<Component*> sceneComponents_;
    uint64_t sceneComponentsStructure_ = 0;
    uint64_t structure_ = 1;
    uint64_t activeTree_ = 1;
};

template <class T>
const std::vector<Component*>& World::ComponentsOfType() {
    TypeIndex& index = byType_[std::type_index(typeid(T))];
    if (index.structure != structure_) {
        index.all.clear();
        for (Component* c : SceneComponents())
            if (c->alive())
                if (T* t = CastComponent<T>(c)) index.all.push_back(t);
        index.structure = structure_;
    }
    return index.all;
}

// Short forms game code uses.
inline void Destroy(Object* obj, float delay = 0) {
    World::Get().Destroy(obj, delay);
}
inline void DontDestroyOnLoad(GameObject* obj) {
    World::Get().DontDestroyOnLoad(obj);
}
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr) {
    return World::Get().Instantiate(original, parent);
}
inline GameObject* Instantiate(const GameObject* original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent = nullptr) {
    return World::Get().Instantiate(original, position, rotation, parent);
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    if constexpr (std::is_base_of_v<Component, T>) {
        for (Component* c : World::Get().ComponentsOfType<T>())
            if (c->alive() && (includeInactive || c->gameObject()->activeInHierarchy()))
                return static_cast<T*>(c);
    } else {
        for (GameObject* root : World::Get().AllRoots())
            if (auto* c = root->GetComponentInChildren<T>(includeInactive)) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<Component, T>) {
        for (Component* c : World::Get().ComponentsOfType<T>())
            if (c->alive() && (includeInactive || c->gameObject()->activeInHierarchy()))
                out.push_back(static_cast<T*>(c));
    } else {
        for (GameObject* root : World::Get().AllRoots())
            for (auto* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    }
    return out;
}

}  // namespace quill
