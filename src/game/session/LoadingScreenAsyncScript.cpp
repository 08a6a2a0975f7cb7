/*
 * Loads a scene in a coroutine: wait, check the index, start the load, then poll it each frame.
 * Start and StartLoading each launch a coroutine of their own, and both write the same progress_.
 */
#include "game/session/LoadingScreenAsyncScript.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"

namespace quill {

void LoadingScreenAsyncScript::Start() {
    StartCoroutine(LoadingScreen(1));
}

void LoadingScreenAsyncScript::StartLoading(int SceneIndex) {
    StartCoroutine(LoadingScreen(SceneIndex));
}

Routine LoadingScreenAsyncScript::LoadingScreen(int sceneIndex) {
    co_await WaitForSeconds(2);
    // An index outside the build would give a load that never ends; say so and stop.
    if (sceneIndex < 0 || sceneIndex >= SceneManager::sceneCountInBuildSettings()) {
        Debug::LogError("LoadingScreenAsyncScript on '" + name() + "': no scene with build index " +
                        std::to_string(sceneIndex) + " (the build has " +
                        std::to_string(SceneManager::sceneCountInBuildSettings()) + ")");
        co_return;
    }
    auto op = SceneManager::LoadSceneAsync(sceneIndex);
    while (!op->isDone) {
        // Scales the range 0 to 0.9 up to 0 to 1: a reported 0.45 becomes 0.5, and anything from
        // 0.9 up is clamped to 1.
        progress_ = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
        // Gives up control between polls; without it the loop would block its caller.
        co_yield nullptr;
    }
}

namespace {
Registration<LoadingScreenAsyncScript, Behaviour> loadingType(
    "LoadingScreenAsyncScript", [](auto& t) {
        t.Method("StartLoading", &LoadingScreenAsyncScript::StartLoading);
        t.template ReadOnly<float>("progress",
                                   [](const LoadingScreenAsyncScript& l) { return l.progress(); });
    });
}  // namespace

}  // namespace quill
