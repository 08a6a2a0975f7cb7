#include "game/session/Starter.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/scene/SceneManager.h"
#include "game/social/AudioController.h"
#include "packages/sceneloader/SceneLoader.h"
#include "packages/sceneloader/SceneLoaderSettings.h"

namespace quill {

void Starter::Awake() {
    Application::targetFrameRate = 60;
    Debug::SetLogEnabled(false);
    // The player's sound choice from the settings panel holds from the first frame.
    AudioController::RestoreSoundSetting();
}

std::string Starter::SceneToOpen() const {
    const auto& start = ScenarioHooks::Get().startScene;
    return start ? *start : sceneName;
}

void Starter::Start() {
    const std::string scene = SceneToOpen();
    // Opening the first scene from itself would reload it every frame.
    if (scene == SceneManager::GetActiveScene().name) {
        Debug::LogError("Starter on '" + name() + "': '" + scene +
                        "' is the scene it stands in; nothing opened");
        return;
    }
    SceneLoader* loader = SceneLoader::GetCurrent();
    const bool fromScenario = ScenarioHooks::Get().startScene.has_value();
    // A run may start in any scene of the build, also one the loading screen does not list.
    if (fromScenario &&
        (!loader || !SceneLoaderSettings::Load(loader->settingsAsset).Find(scene))) {
        SceneManager::LoadScene(scene);
        return;
    }
    if (!loader) {
        Debug::LogError("Starter on '" + name() + "': no SceneLoader in the scene to open '" +
                        scene + "'");
        return;
    }
    loader->LoadScene(scene);
}

namespace {
Registration<Starter, Behaviour> starterType("Starter", [](auto& t) {
    t.Field("sceneName", &Starter::sceneName);
});

// From here on the runner leaves opening its start scene to Starter.
const bool opensStartScene = [] {
    ScenarioHooks::Get().gameOpensStartScene = true;
    return true;
}();
}  // namespace

}  // namespace quill
