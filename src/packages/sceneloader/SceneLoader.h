#pragma once
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class AsyncOperation;
struct Scene;

// Loads a scene by name behind a loading screen. LoadScene shows `loadingScreen`, reads the
// scene asynchronously and holds its activation until the screen has been up for
// `minimumDisplayTime` real seconds (unscaled, so a paused game loads the same). The new scene
// replaces the old one at the end of that frame; a loader that is part of the old scene goes
// with it (and so does its screen), a loader that survives loads hides its screen then.
//
// The progress, the scene's name and its description are plain values for the screen's UI.
// Only scenes listed in the loader's settings asset (see SceneLoaderSettings) can be loaded.
class SceneLoader : public Behaviour {
public:
    Ref<GameObject> loadingScreen;
    float minimumDisplayTime = 0.5f;
    std::string settingsAsset = "SceneLoaderSettings";

    // The loader of the active scene, or else one that survives scene loads; nullptr if none.
    static SceneLoader* GetCurrent();

    // Starts loading a known scene. Unknown scenes are logged as errors and change nothing;
    // a call while a load is running is ignored with a warning.
    void LoadScene(const std::string& name);

    bool isLoading() const { return loading_; }
    // 0 when the load starts, 1 once the scene is read and only waits for activation (and
    // after a load; 0 after a failed one).
    float progress() const;
    const std::string& loadingSceneName() const { return sceneName_; }
    // The description of the scene being loaded, from the settings.
    const std::string& loadingText() const { return loadingText_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Finish(bool loaded);
    void ShowScreen(bool on);
    std::string Where() const;

    std::shared_ptr<AsyncOperation> op_;
    bool loading_ = false;
    float progress_ = 0;
    std::string sceneName_;
    std::string loadingText_;
    double startedAt_ = 0;  // unscaled time
    int sceneAtStart_ = 0;
    int listener_ = 0;
};

}  // namespace quill
