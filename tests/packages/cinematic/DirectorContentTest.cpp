/*
 * Loads a camera sequence from a scene file and checks that references, ease names and the end
 * callback arrive in the director as written. The test writes the scene into a temporary content
 * folder, loads it, and ticks the world through one full run. The callback is wired to the
 * director's own Play, so the end of the sequence shows as a restart.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "packages/cinematic/CameraDirector.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// An intro rig as a scene file holds it: shots by path, the ease by name, the end wired to a
// method of another component.
constexpr const char* kScene = R"({"objects": [
    {"name": "Cam", "position": [0, 0, 0]},
    {"name": "Rig", "components": [{"type": "CameraDirector", "fields": {
        "camera": "Cam",
        "shots": ["Rig/Second", "Rig/First"],
        "onFinished": [{"target": "Rig", "component": "CameraDirector", "method": "Play"}]}}],
     "children": [
        {"name": "First", "position": [0, 0, 10], "components": [
            {"type": "CameraShot", "fields": {"duration": 1, "ease": "Linear", "cut": true}}]},
        {"name": "Second", "position": [10, 0, 0], "components": [
            {"type": "CameraShot", "fields": {"duration": 0.5, "ease": "EaseIn",
                                             "lookAt": "Rig/First"}}]}]}]})";

TEST(DirectorContent, LoadsFromASceneAndPlaysOnActivation) {
    World::Get().Reset();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name from here on and
    // is what gets deleted at the end.
    std::string pattern = (fs::temp_directory_path() / "quill-director-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    // The content root is shared by the process, so the old one is kept to be put back.
    fs::path previous = ContentLoader::ContentRoot();
    ContentLoader::SetContentRoot(fs::path(pattern) / "content");
    fs::create_directories(ContentLoader::ContentRoot() / "scenes");
    std::ofstream(ContentLoader::ContentRoot() / "scenes" / "Intro.json") << kScene;

    SceneManager::LoadSceneNow("Intro");
    auto* director = GameObject::Find("Rig")->GetComponent<CameraDirector>();
    ASSERT_NE(director, nullptr);
    ASSERT_EQ(director->shots.size(), 2u);
    // The list decides the order: Second comes first, although First is the earlier child.
    EXPECT_EQ(director->shots[0]->name(), "Second");
    EXPECT_EQ(director->shots[1]->ease, ShotEase::Linear);
    EXPECT_EQ(director->shots[0]->ease, ShotEase::EaseIn);
    EXPECT_TRUE(director->isPlaying());  // playOnEnable
    EXPECT_FLOAT_EQ(director->totalDuration(), 1.5f);

    // 1.5 s later it ends, and the wired call starts it again from where it ended.
    for (int i = 0; i < 96; ++i) World::Get().Tick(1.0 / 64);
    // 96 frames of 1/64 s are 1.5 s, the 0.5 s and 1 s of the two shots. The restart happens
    // within the last frame, so the time is back at 0 and the camera still stands at First's pose.
    EXPECT_TRUE(director->isPlaying());
    EXPECT_EQ(director->time(), 0.0f);
    EXPECT_EQ(GameObject::Find("Cam")->transform()->position(), (Vector3{0, 0, 10}));

    World::Get().Reset();
    ContentLoader::SetContentRoot(previous);
    fs::remove_all(pattern);
}

}  // namespace
}  // namespace quill
