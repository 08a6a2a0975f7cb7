#include "packages/sceneloader/SceneLoader.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "packages/sceneloader/SceneLoaderSettings.h"

namespace quill {

namespace {
// Frame times are sums of 1/60; without slack 0.5 s could need one frame more.
constexpr double kTimeSlack = 1e-6;
}  // namespace

SceneLoader* SceneLoader::GetCurrent() {
    return FindObjectOfType<SceneLoader>();
}

std::string SceneLoader::Where() const {
    return "SceneLoader on '" + name() + "'";
}

void SceneLoader::Awake() {
    // The screen is only up while loading, whatever state the scene saved it in.
    if (!loading_) ShowScreen(false);
}

void SceneLoader::Start() {
    // Again for loaders whose screen was set after they were created.
    if (!loading_) ShowScreen(false);
}

float SceneLoader::progress() const {
    // Read straight from the load, so the value is current between frames too.
    if (loading_ && op_) return std::clamp(op_->progress / 0.9f, 0.0f, 1.0f);
    return progress_;
}

void SceneLoader::ShowScreen(bool on) {
    GameObject* screen = loadingScreen.get();
    if (!screen) return;
    // Hiding our own object (or a parent) would stop the loader itself.
    if (!on && transform()->IsChildOf(screen->transform())) {
        Debug::LogError(Where() + ": loadingScreen must not be the loader's object or a parent");
        return;
    }
    screen->SetActive(on);
}

void SceneLoader::LoadScene(const std::string& sceneName) {
    if (loading_) {
        Debug::LogWarning(Where() + ": already loading '" + sceneName_ + "'; '" + sceneName +
                          "' ignored");
        return;
    }
    SceneLoaderSettings settings = SceneLoaderSettings::Load(settingsAsset);
    const SceneLoaderSettings::KnownScene* known = settings.Find(sceneName);
    if (!known) {
        Debug::LogError(Where() + ": unknown scene '" + sceneName + "' (not listed in " +
                        settings.source + ")");
        return;
    }
    loading_ = true;
    progress_ = 0;
    sceneName_ = known->name;
    loadingText_ = known->description;
    startedAt_ = Time::unscaledTime;
    sceneAtStart_ = SceneManager::GetActiveScene().handle;
    ShowScreen(true);
    op_ = SceneManager::LoadSceneAsync(sceneName_);
    op_->allowSceneActivation = false;
    // A loader that survives the load hides its screen the moment the new scene is active.
    Ref<SceneLoader> self(this);
    listener_ = SceneManager::AddSceneLoadedListener([self](const Scene& scene) {
        SceneLoader* l = self.get();
        if (l && l->loading_ && scene.name == l->sceneName_) l->Finish(true);
    });
}

void SceneLoader::Update() {
    if (!loading_) return;
    if (op_->isDone) {
        // Done without the scene-loaded call: the file was missing or broken.
        Finish(false);
        return;
    }
    if (op_->progress >= 0.9f &&
        Time::unscaledTime - startedAt_ + kTimeSlack >= double(minimumDisplayTime))
        op_->allowSceneActivation = true;
}

void SceneLoader::Finish(bool loaded) {
    SceneManager::RemoveSceneLoadedListener(listener_);
    listener_ = 0;
    loading_ = false;
    op_.reset();
    ShowScreen(false);
    if (loaded) {
        progress_ = 1;
    } else {
        progress_ = 0;
        Debug::LogError(Where() + ": scene '" + sceneName_ +
                        "' couldn't be loaded: " + SceneManager::lastError());
    }
}

void SceneLoader::OnDestroy() {
    SceneManager::RemoveSceneLoadedListener(listener_);
    listener_ = 0;
}

namespace {
Registration<SceneLoader, Behaviour> sceneLoaderType("SceneLoader", [](auto& t) {
    t.Field("loadingScreen", &SceneLoader::loadingScreen);
    t.Field("minimumDisplayTime", &SceneLoader::minimumDisplayTime);
    t.Field("settingsAsset", &SceneLoader::settingsAsset);
    t.template ReadOnly<bool>("isLoading", [](const SceneLoader& l) { return l.isLoading(); });
    t.template ReadOnly<float>("progress", [](const SceneLoader& l) { return l.progress(); });
    t.template ReadOnly<std::string>("loadingSceneName",
                                     [](const SceneLoader& l) { return l.loadingSceneName(); });
    t.template ReadOnly<std::string>("loadingText",
                                     [](const SceneLoader& l) { return l.loadingText(); });
    t.Method("LoadScene", &SceneLoader::LoadScene);
});
}  // namespace

}  // namespace quill
