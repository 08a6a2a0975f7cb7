#pragma once
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace quill::test {

// Frame helpers the mission fixtures share: headless frames of 1/60 s.
struct SceneTicks {
    static constexpr double kFrame = 1.0 / 60;

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(kFrame);
    }
    // Frames until `seconds` more of game time have passed.
    static void RunFor(double seconds) {
        const double until = Time::time + seconds;
        while (Time::time < until - 1e-9) World::Get().Tick(kFrame);
    }
    // Frames until `done`, false when `maxSeconds` of game time pass first.
    template <class Pred>
    static bool RunUntil(Pred done, double maxSeconds) {
        const double until = Time::time + maxSeconds;
        while (!done()) {
            if (Time::time > until) return false;
            World::Get().Tick(kFrame);
        }
        return true;
    }
    static GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        go->SetActive(active);
        return go;
    }
};

}  // namespace quill::test
