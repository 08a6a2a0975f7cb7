// Start-up: Starter's settings and which scene it opens, and the build-index loader.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SessionContent.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/session/LoadingScreenAsyncScript.h"
#include "game/session/Starter.h"
#include "packages/sceneloader/SceneLoader.h"

namespace quill::test {
namespace {

// Tests what happens between the first scene and the one the game opens, both by Starter and by
// the loader that goes by build index. Tests set the scenario hooks, load a scene, advance frames
// and compare the active scene and the captured errors. Starter changes process-wide settings and
// the hooks are global too, so SetUp saves them and TearDown puts them back. Errors are still
// captured after Starter has switched logging off, which the tests that expect one message rely
// on.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        savedHooks_ = ScenarioHooks::Get();
        // Clears a start scene given to the test run itself, which would otherwise replace the one
        // Starter names.
        ScenarioHooks::Get().startScene.reset();
        frameRate_ = Application::targetFrameRate;
        logOn_ = Debug::logEnabled();
        World::Get().Reset();
        SceneManager::SetDeterministic(true);
        SceneManager::ClearError();
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
    }
    void TearDown() override {
        // Removed before the world is emptied, so the callback can't outlive `errors` or record
        // lines from the clean-up.
        Debug::RemoveCapture(capture_);
        World::Get().Reset();
        SceneManager::ClearError();
        ScenarioHooks::Get() = savedHooks_;
        Application::targetFrameRate = frameRate_;
        Debug::SetLogEnabled(logOn_);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(1.0 / 60);
    }
    static std::string Active() { return SceneManager::GetActiveScene().name; }

    // A fixture member, so it exists before SetUp() runs and is destroyed after TearDown().
    SessionContent content;
    std::vector<std::string> errors;

private:
    ScenarioHooks savedHooks_;
    int frameRate_ = 0;
    bool logOn_ = true;
    int capture_ = 0;
};

TEST_F(StartUp, StarterTakesOverTheStartSceneAtRegistration) {
    // Every fixture here puts the hooks back as the registrations left them.
    EXPECT_TRUE(ScenarioHooks::Get().gameOpensStartScene);
}

TEST_F(StartUp, StarterSetsTheFrameRateAndSwitchesTheLoggerOffWhenCreated) {
    // Both settings start at values Starter must change, and no frame is run: adding the component
    // is enough.
    Application::targetFrameRate = -1;
    Debug::SetLogEnabled(true);
    GameObject::Create("Starter")->AddComponent<Starter>();
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_FALSE(Debug::logEnabled());
}

TEST_F(StartUp, SceneNameDefaultsToTheSampleScene) {
    EXPECT_EQ(Starter().sceneName, "SampleScene");
}

struct HandOver {
    const char* name;
    std::optional<std::string> startScene;
    std::string opens;
    // False when the scene is opened directly, without the SceneLoader.
    bool throughTheLoader;
};
void PrintTo(const HandOver& c, std::ostream* os) {
    *os << c.name;
}
class StarterOpens : public StartUp, public ::testing::WithParamInterface<HandOver> {};

TEST_P(StarterOpens, ItsSceneOrTheScenariosStartScene) {
    const HandOver& c = GetParam();
    // Set before the scene loads, so it is in place when Starter's Start runs in the first frame.
    ScenarioHooks::Get().startScene = c.startScene;
    SceneManager::LoadSceneNow("First");
    Frames(1);  // Starter's Start
    if (c.throughTheLoader) {
        SceneLoader* loader = SceneLoader::GetCurrent();
        ASSERT_NE(loader, nullptr);
        // After one frame the loader is still at work, so its target is checked here; a direct
        // load has already changed the active scene by then.
        EXPECT_TRUE(loader->isLoading());
        EXPECT_EQ(loader->loadingSceneName(), c.opens);
    } else {
        EXPECT_EQ(Active(), c.opens) << "loaded directly at the end of Starter's first frame";
    }
    // Gives the loader at most 120 frames, or 2 s, and stops as soon as the scene changes. After a
    // direct load it doesn't run at all.
    for (int i = 0; i < 120 && Active() == "First"; ++i) Frames(1);
    EXPECT_EQ(Active(), c.opens);
    // Finding an object named after the scene, such as "InMenu", shows that the contents were
    // loaded and not just the name switched.
    EXPECT_NE(GameObject::Find("In" + c.opens), nullptr);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StarterOpens,
    ::testing::Values(HandOver{"OwnSceneWithoutAScenario", std::nullopt, "Menu", true},
                      HandOver{"ScenarioStartSceneInstead", "Start", "Start", true},
                      HandOver{"ScenarioStartSceneTheLoaderDoesNotList", "Other", "Other", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUp, WithoutALoaderStarterSaysSoAndStays) {
    content.Write("scenes/Bare.json", R"({"objects": [{"name": "Starter",
        "components": [{"type": "Starter", "fields": {"sceneName": "Menu"}}]}]})");
    SceneManager::LoadSceneNow("Bare");
    Frames(40);
    EXPECT_EQ(Active(), "Bare");
    // Exactly one error after 40 frames: the problem is reported once, not once per frame.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Starter on 'Starter': no SceneLoader in the scene to open 'Menu'");
}

TEST_F(StartUp, StarterNeverReopensTheSceneItStandsIn) {
    ScenarioHooks::Get().startScene = "First";
    SceneManager::LoadSceneNow("First");
    // The name would be "First" even after a reload, so the handle is compared: it tells this load
    // of the scene from another one.
    const int handle = SceneManager::GetActiveScene().handle;
    Frames(40);
    EXPECT_EQ(SceneManager::GetActiveScene().handle, handle);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Starter on 'Starter': 'First' is the scene it stands in; nothing opened");
}

struct IndexLoad {
    const char* name;
    std::optional<int> startLoading;  // none: the load it starts by itself
    std::string opens;
};
void PrintTo(const IndexLoad& c, std::ostream* os) {
    *os << c.name;
}
class BuildIndexLoad : public StartUp, public ::testing::WithParamInterface<IndexLoad> {};

TEST_P(BuildIndexLoad, WaitsTwoSecondsThenLoadsTheIndex) {
    const IndexLoad& c = GetParam();
    // A disabled script never starts, so only the called load runs.
    content.Write("scenes/Splash.json",
                  std::string(R"({"objects": [{"name": "Splash", "components": [
                      {"type": "LoadingScreenAsyncScript", "enabled": )") +
                      (c.startLoading ? "false" : "true") + "}]}]}");
    SceneManager::LoadSceneNow("Splash");
    auto* script = GameObject::Find("Splash")->GetComponent<LoadingScreenAsyncScript>();
    if (c.startLoading) script->StartLoading(*c.startLoading);
    // Measured from after the scene load. The 3 s limit ends the loop if nothing ever loads, and
    // the check on the active scene then fails.
    const double start = Time::time;
    while (Active() == "Splash" && Time::time - start < 3) Frames(1);
    EXPECT_EQ(Active(), c.opens);
    EXPECT_GE(Time::time - start, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildIndexLoad,
                         ::testing::Values(IndexLoad{"ByItselfIndexOne", std::nullopt, "Menu"},
                                           IndexLoad{"StartLoadingAnIndex", 3, "Other"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUp, AnIndexOutsideTheBuildIsReportedAndNothingLoads) {
    content.Write("scenes/Splash.json", R"({"objects": [{"name": "Splash", "components": [
        {"type": "LoadingScreenAsyncScript", "enabled": false}]}]})");
    SceneManager::LoadSceneNow("Splash");
    GameObject::Find("Splash")->GetComponent<LoadingScreenAsyncScript>()->StartLoading(9);
    const std::string before = Active();
    // 150 frames are 2.5 s, past the two-second wait, so a load that was merely delayed would have
    // shown by now.
    Frames(150);
    EXPECT_EQ(Active(), before);
    ASSERT_EQ(errors.size(), 1u);
    // With four scenes the valid indices are 0 to 3.
    EXPECT_EQ(errors[0],
              "LoadingScreenAsyncScript on 'Splash': no scene with build index 9 (the build has "
              "4)");
}

}  // namespace
}  // namespace quill::test
