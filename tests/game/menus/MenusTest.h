#pragma once
// Shared by the menu tests: a fresh world, store, session record and focus for each test, and
// the shipped menu scene on demand.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "game/session/GameManager.h"
#include "packages/vehicle/KestroSettings.h"

namespace quill::test {

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override { Fresh(); }

    static void Fresh() {
        World::Get().Reset();
        Time::timeScale = 1;
        PlayerPrefs::DeleteAll();
        GameManager::Instance() = GameManager();
        EventSystem::ResetState();
        KestroSettings::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(1.0 / 60);
    }
    static void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    static void LoadGarage() {
        SceneManager::LoadSceneNow("garage_scene");
        Frames(1);
    }
    // An object of the loaded scenes by path from its root, inactive ones too; fails the test
    // when it is missing.
    static GameObject* Obj(const std::string& path) {
        const size_t cut = path.find('/');
        const std::string rootName = path.substr(0, cut);
        for (GameObject* root : World::Get().AllRoots()) {
            if (root->name != rootName) continue;
            if (cut == std::string::npos) return root;
            if (Transform* t = root->transform()->Find(path.substr(cut + 1)))
                return t->gameObject();
        }
        ADD_FAILURE() << "no object " << path;
        return nullptr;
    }
};

}  // namespace quill::test
