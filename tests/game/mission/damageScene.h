/*
 * Gives tests a small gameplay scene and keeps global state from leaking between them. SetUp
 * resets the shared singletons, points the content root at a scratch folder and starts capturing
 * log lines. A test or derived fixture then calls OpenScene, which loads the stub scene, restores
 * the real content root and builds the controller; `game` and `healthBar` are null until then. A
 * derived fixture that overrides SetUp or TearDown has to call the base version too.
 */
#pragma once
// The gameplay scene as the damage, water and respawn parts see it: an empty scene named
// "GamePlay" (or another name) from a scratch content folder, and a controller that never runs
// (its object stays inactive) holding the health, its bar and the dialogs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/mission/NGameController.h"
#include "game/session/GameManager.h"
#include "kit/ads/VornixMax.h"

namespace quill::test::damage {

class DamageScene : public ::testing::Test {
protected:
    void SetUp() override {
        Clean();
        // Saved before it is replaced below; both OpenScene and TearDown restore from this copy.
        contentRoot_ = ContentLoader::ContentRoot();
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterised tests contain a slash, as in "SomeTest/Car", which would
        // otherwise be taken as a subfolder.
        std::replace(test.begin(), test.end(), '/', '_');
        // The process id and the test name together keep test processes running side by side out
        // of each other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("damage-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::create_directories(dir_ / "scenes");
        for (const char* name : {"GamePlay", "garage_scene"})
            std::ofstream(dir_ / "scenes" / (std::string(name) + ".json")) << R"({"objects": []})";
        ContentLoader::SetContentRoot(dir_);
        // The callback holds `this`, so it must be removed before the fixture is destroyed.
        capture_ =
            Debug::AddCapture([this](LogLevel, const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // Goes first, so that nothing logged during the cleanup reaches `lines`.
        Debug::RemoveCapture(capture_);
        Clean();
        ContentLoader::SetContentRoot(contentRoot_);
        std::filesystem::remove_all(dir_);
    }
    // Runs before and after a test, so it neither inherits leftovers nor leaves its own. The
    // instance pointer is cleared by hand because the world reset disposes of the objects it may
    // point to.
    static void Clean() {
        World::Get().Reset();
        Resources::Clear();
        Physics::ResetSettings();
        GameManager::Instance() = GameManager();
        NGameController::Instance = nullptr;
        VornixMax::Reset();
    }
    // Advances in steps of a sixtieth of a second, so Frames(120) is two seconds of game time.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(1.0 / 60);
    }

    // Opens the (empty) scene and puts the controller in it.
    void OpenScene(const std::string& name = "GamePlay") {
        // Must run while the content root is still the scratch folder, since the stub scene exists
        // only there.
        SceneManager::LoadSceneNow(name);
        ContentLoader::SetContentRoot(contentRoot_);  // the game's own resources from here on
        GameObject* holder = GameObject::Create("GameController");
        // Inactive before the component is added, so the controller does not wake. The static
        // instance is therefore set by hand below.
        holder->SetActive(false);
        game = holder->AddComponent<NGameController>();
        NGameController::Instance = game;
        game->repairDialog = Dialog("RepairDialog");
        game->drownedDialog = Dialog("DrownedDialog");
        GameObject* bar = GameObject::Create("HealthBar");
        healthBar = bar->AddComponent<Image>();
        healthBar->type = Image::Type::Filled;
        // A half-full bar leaves room to see a change in either direction.
        healthBar->SetFillAmount(0.5f);
        game->healthBar = healthBar;
        game->audioSource = holder->AddComponent<AudioSource>();
        game->maleAudioClips = {
            AudioClip::Synth("damage-male", AudioClip::Wave::Square, 0.2f, 200)};
        game->femaleAudioClips = {
            AudioClip::Synth("damage-female", AudioClip::Wave::Square, 0.2f, 400)};
    }
    static GameObject* Dialog(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        // Starts closed, so a test that finds it active knows something opened it.
        go->SetActive(false);
        return go;
    }
    bool Logged(const std::string& line) const {
        // Matches whole lines, not parts of them.
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    NGameController* game = nullptr;
    Image* healthBar = nullptr;
    std::vector<std::string> lines;

private:
    std::filesystem::path contentRoot_;
    std::filesystem::path dir_;
    int capture_ = 0;
};

}  // namespace quill::test::damage
