/*
 * Passes a fixed scene name to the current SceneLoader when the registered method is called.
 */
#include "game/session/TestGamePlayScript.h"

#include "engine/core/Debug.h"
#include "packages/sceneloader/SceneLoader.h"

namespace quill {

void TestGamePlayScript::LoadSampleScene() {
    SceneLoader* loader = SceneLoader::GetCurrent();
    // Without a loader the call logs an error naming this object and leaves the current scene
    // open.
    if (!loader) {
        Debug::LogError("TestGamePlayScript on '" + name() +
                        "': no SceneLoader in the scene to open 'SampleScene'");
        return;
    }
    loader->LoadScene("SampleScene");
}

namespace {
Registration<TestGamePlayScript, Behaviour> testGamePlayType("TestGamePlayScript", [](auto& t) {
    t.Method("LoadSampleScene", &TestGamePlayScript::LoadSampleScene);
});
}  // namespace

}  // namespace quill
