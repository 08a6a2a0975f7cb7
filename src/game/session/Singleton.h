#pragma once
#include <mutex>
#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"

namespace quill {

// Base of components the app needs exactly one of: Instance() finds the live one in the loaded
// scenes, or makes one ("~" + the type name) that survives scene loads. Once any instance has
// been destroyed (normally at quit) no instance is handed out or made again for the rest of the
// run. T derives from Singleton<T> and is registered; a T that overrides OnDestroy calls this
// one.
template <class T>
class Singleton : public Behaviour {
public:
    static T* Instance();

    void OnDestroy() override { applicationIsQuitting = true; }

    // Back to the state at first use, for a fresh run in one process (tests).
    static void ResetStatics() {
        std::lock_guard<std::recursive_mutex> hold(Lock());
        _instance = nullptr;
        applicationIsQuitting = false;
    }

    static inline bool applicationIsQuitting = false;

private:
    static std::string TypeName() {
        const TypeInfo* info = TypeRegistry::Of<T>();
        return info ? info->name : "unregistered type";
    }
    // Re-entrant like a monitor: T's Awake may ask for Instance while it is being made. Leaked,
    // since Instance may still be asked for from some OnDestroy at exit.
    static std::recursive_mutex& Lock() {
        static auto* lock = new std::recursive_mutex;
        return *lock;
    }

    static inline Ref<T> _instance;
};

template <class T>
T* Singleton<T>::Instance() {
    if (applicationIsQuitting) {
        Debug::LogWarning("[Singleton] Instance '" + TypeName() +
                          "' already destroyed on application quit. Won't create again - "
                          "returning null.");
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> hold(Lock());
    if (_instance.get() == nullptr) {
        _instance = FindObjectOfType<T>();
        if (FindObjectsOfType<T>().size() > 1) {
            Debug::LogError(
                "[Singleton] Something went really wrong  - there should never be more than 1 "
                "singleton! Reopenning the scene might fix it.");
            return _instance.get();
        }
        if (_instance.get() == nullptr) {
            GameObject* singleton = GameObject::Create();
            T* made = singleton->AddComponent<T>();
            _instance = made;
            singleton->name = "~" + TypeName();
            DontDestroyOnLoad(singleton);
            Debug::Log("[Singleton] An instance of " + TypeName() +
                       " is needed in the scene, so '" + singleton->name +
                       " (GameObject)' was created with DontDestroyOnLoad.");
        } else {
            Debug::Log("[Singleton] Using instance already created: " +
                       _instance.get()->gameObject()->name);
        }
    }
    return _instance.get();
}

}  // namespace quill
