/*
 * Base fixture that gives each dialog test a fresh world, scripted ads and a throwaway content
 * folder, and puts the process-wide state back afterwards. A derived fixture calls SetUp, builds
 * its dialogs on the scene's objects and then starts the controller with StartWithAMission. During
 * a test the Video helpers play the part of the ad service, raising the events the dialogs wait
 * for. VideosShown, ActiveScene and Reloaded tell what the dialogs did in return.
 */
#pragma once
// The gameplay scene in miniature (the mission tests' CoreScene) with the dialogs built in code,
// the ad gateway, the kit's wrapper over the scripted mediation service (each test says what
// the service reports), a scene loader, and a small content folder whose "GamePlay" and
// "garage_scene" show when a dialog reloads or leaves the scene.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../mission/coreScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/physics/Collision.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/ConfigManager.h"
#include "game/dialogs/DrownedDialog.h"
#include "game/dialogs/FuelDialogScript.h"
#include "game/dialogs/GamePausedDialog.h"
#include "game/dialogs/MissionCompletedDialog.h"
#include "game/dialogs/ObjectiveDialog.h"
#include "game/dialogs/RepairDialog.h"
#include "game/dialogs/RewardedVideoCoin.h"
#include "game/dialogs/TimeOverDialog.h"
#include "game/mission/CollisionController.h"
#include "game/mission/NChallengeControl.h"
#include "game/social/InAppReview.h"
#include "kit/ads/IAdEventReporter.h"
#include "kit/ads/VornixMax.h"
#include "packages/sceneloader/SceneLoader.h"
#include "packages/vehicle/KestroCamera.h"
#include "packages/vehicle/KestroCarController.h"
#include "services/mediation/MediationService.h"
#include "services/mediation/ScriptedMediationService.h"
#include "services/mediation/SimulatedAdNetwork.h"

namespace quill::test::dialogs {

using core::kFrame;

// Takes every event and drops it, so the ad wrapper has a reporter to talk to and nothing is sent
// or recorded.
class QuietReporter : public IAdEventReporter {
public:
    void NewAdEvent(AdAction, AdType, const std::string&) override {}
    void NewDesignEvent(const std::string&, const std::string&) override {}
};

class DialogScene : public core::CoreScene {
protected:
    void SetUp() override {
        // Has to be read before MakeContent points the loader at the temporary folder, or TearDown
        // could not restore it.
        realRoot_ = ContentLoader::ContentRoot();
        // The wrapper over the scripted service, with the shipped ad unit ids.
        SimulatedAdNetwork::ClearScript();
        VornixMax::Reset();
        service = std::make_shared<ScriptedMediationService>();
        MediationService::Install(service);
        VornixMax::SetAdEventReporter(std::make_shared<QuietReporter>());
        // Comes before MakeContent, while the real content root is still in place; the temporary
        // folder holds no ad settings.
        VornixMax::LoadAdSettings();
        // The rewarded id is the key for the ready set, the events and the count of videos shown,
        // so an empty one is caught here.
        ASSERT_FALSE(VornixMax::rewardedAdUnitId().empty());
        MakeContent();
        SceneManager::Init();
        SceneManager::SetDeterministic(true);
        SceneManager::LoadSceneNow("GamePlay");
        CoreScene::SetUp();  // a fresh world; the active scene stays "GamePlay"
        PlayerPrefs::DeleteAll();
        AudioListener::volume = 1;
        VornixMax::InitializeAds();
        GameObject* gatewayObject = GameObject::Create("AdGateway");
        gateway = gatewayObject->AddComponent<ConfigManager>();
        GameObject* loaderObject = GameObject::Create("SceneLoader");
        // The object is off while its loader is put together, so the loader first becomes active
        // with loadingScreen already set.
        loaderObject->SetActive(false);
        loader = loaderObject->AddComponent<SceneLoader>();
        loader->loadingScreen = Child(loaderObject, "LoadingScreen", false);
        loaderObject->SetActive(true);
        // Drops the calls made during set-up, so a test counts only what it caused itself.
        service->calls.clear();
    }
    // The controller wakes with one mission (number 0) and starts it.
    void StartWithAMission() {
        // A mission is added only if the test has none, so a fixture that wants more adds them
        // before this call.
        if (controller->missions.empty()) AddMission({});
        StartScene();
        Frames(1);
    }
    void TearDown() override {
        CoreScene::TearDown();
        VornixMax::Reset();
        VornixMax::SetAdEventReporter(nullptr);
        VornixMax::SetStaticInterTestSource(nullptr);
        MediationService::Reset();
        SimulatedAdNetwork::ClearScript();
        PlayerPrefs::DeleteAll();
        AudioListener::volume = 1;
        Time::timeScale = 1;
        // The real root comes back before the cache is cleared, so later loads read the real
        // content and nothing from the small folder lives on. The folder is deleted last, when the
        // loader no longer points at it.
        ContentLoader::SetContentRoot(realRoot_);
        Resources::Clear();
        SceneManager::Init();
        std::filesystem::remove_all(content_);
    }

    // ---- what the service reports about the rewarded unit ----
    static std::string rewardedId() { return VornixMax::rewardedAdUnitId(); }
    static MediationAdInfo Info(const std::string& id) { return {id, "", "test", "", 0}; }
    void VideoReady() { service->ready.insert(rewardedId()); }
    // The reward event comes first and the hidden event second. An early close sends only the
    // hidden event, so the reward event alone tells the two apart. The 100 coins named here are
    // not what the mission dialog pays: it doubles the mission's own reward.
    void VideoWatched() {
        service->rewarded.rewardReceived.Invoke(rewardedId(), {"coins", 100}, Info(rewardedId()));
        service->rewarded.hidden.Invoke(rewardedId(), Info(rewardedId()));
    }
    void VideoClosedEarly() { service->rewarded.hidden.Invoke(rewardedId(), Info(rewardedId())); }
    // Counts recorded calls by their full text, unit id included.
    size_t VideosShown() const { return service->Count("ShowRewardedAd(" + rewardedId() + ")"); }

    // ---- dialogs ----
    // A panel under the dialog, at its starting scale, for the scale-in.
    static RectTransform* Panel(GameObject* dialog, float scale) {
        GameObject* panel = Child(dialog, "Panel");
        panel->transform()->SetLocalScale({scale, scale, scale});
        return panel->AddComponent<RectTransform>();
    }
    static Button* MakeButton(GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<Button>();
    }
    static Text* MakeText(GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<Text>();
    }

    // The new video button starts hidden and the review component starts disabled, so a test can
    // see whether a win switched them.
    MissionCompletedDialog* BuildMissionComplete() {
        GameObject* go = missionCompleteDialog;
        go->AddComponent<CanvasGroup>()->alpha = 0;
        auto* d = go->AddComponent<MissionCompletedDialog>();
        d->youEarnedText = MakeText(go, "YouEarned");
        d->timeText = MakeText(go, "Time");
        d->nextButton = MakeButton(go, "Next")->gameObject();
        d->resetButton = MakeButton(go, "Reset")->gameObject();
        d->rvButtonOld = MakeButton(go, "RvOld")->gameObject();
        d->rvButtonNew = MakeButton(go, "RvNew")->gameObject();
        d->rvButtonNew->SetActive(false);
        go->AddComponent<InAppReview>()->SetEnabled(false);  // as the scene holds it
        return d;
    }
    // Works for any dialog type with a backGroundRectTrans. Its panel starts at half size, so the
    // scale-in has a visible distance to cover.
    template <class T>
    T* BuildFailureDialog(GameObject* go) {
        auto* d = go->AddComponent<T>();
        d->backGroundRectTrans = Panel(go, 0.5f);
        return d;
    }
    TimeOverDialog* BuildTimeOver() { return BuildFailureDialog<TimeOverDialog>(timeOverDialog); }

    // Frames until `seconds` of real time have passed, whatever the time scale.
    static void RealSeconds(double seconds) { Frames(int(seconds / kFrame + 0.5)); }
    static std::string ActiveScene() { return SceneManager::GetActiveScene().name; }
    // The scene came from its file again (the objects built here are gone).
    static bool Reloaded() { return GameObject::Find("FromFile") != nullptr; }

    std::shared_ptr<ScriptedMediationService> service;
    ConfigManager* gateway = nullptr;
    SceneLoader* loader = nullptr;

private:
    void MakeContent() {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised tests have a slash in their name, which would otherwise split the folder
        // name in two. The process id keeps test processes running side by side out of each
        // other's folders.
        std::replace(test.begin(), test.end(), '/', '_');
        content_ = std::filesystem::temp_directory_path() /
                   ("dialogs-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::remove_all(content_);
        auto write = [&](const std::string& rel, const std::string& text) {
            auto p = content_ / rel;
            std::filesystem::create_directories(p.parent_path());
            // The unnamed stream closes at the end of the statement, so each file is complete
            // before anything reads it.
            std::ofstream(p) << text;
        };
        write("build.json", R"({"scenes": ["GamePlay", "garage_scene"]})");
        write("scenes/GamePlay.json", R"({"objects": [{"name": "FromFile"}]})");
        write("scenes/garage_scene.json", R"({"objects": [{"name": "Garage"}]})");
        // Names the same two scenes as build.json; a scene added for a test belongs in both lists
        // and needs a file of its own.
        write("resources/SceneLoaderSettings.json",
              R"({"scenes": [{"name": "GamePlay"}, {"name": "garage_scene"}]})");
        ContentLoader::SetContentRoot(content_);
        // Without this, resources cached from the real root could still be handed out.
        Resources::Clear();
    }

    std::filesystem::path realRoot_;
    std::filesystem::path content_;
};

}  // namespace quill::test::dialogs
