/*
 * Checks how scenes replace each other, driving the real SceneManager and World over two small
 * scene files written for each test. A load is requested first and takes effect in a later step of
 * Tick, so the tests call Frame() and then look at the active scene, the objects and the shared
 * Probe log. The world is emptied before and after each test because World and SceneManager are
 * global.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "TempContent.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace quill::test {
namespace {

class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        content.Write("build.json", R"({"scenes": ["One", "Two"]})");
        // Each scene gets one object named after it, with a Probe whose label is that name too, so
        // log entries such as "One.Update" tell which scene they came from.
        for (const char* n : {"One", "Two"})
            content.Write(std::string("scenes/") + n + ".json",
                          std::string(R"({"objects": [{"name": ")") + n +
                              R"(", "components": [{"type": "Probe", "fields": {"label": ")" + n +
                              R"("}}]}]})");
        SceneManager::Init();
        SceneManager::LoadSceneNow("One");
        // Drops the entries made while "One" was loading.
        Probe::log().clear();
    }
    void TearDown() override { World::Get().Reset(); }
    void Frame() { World::Get().Tick(1.0 / 60); }
    TempContent content;
};

TEST_F(SceneLoad, ReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    auto* keep = GameObject::Create("Keep");
    keep->AddComponent<Probe>()->label = "keep";
    DontDestroyOnLoad(keep);
    // Uses up the first-frame Start calls, so that the next frame logs only Update for both
    // objects.
    Frame();
    Probe::log().clear();
    SceneManager::LoadScene("Two");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "One");  // not before the frame ends
    Frame();
    // The outgoing scene still gets its Update in the frame of the request. Teardown and the new
    // scene's Awake and OnEnable follow in that same Tick, but Start waits for the next one.
    EXPECT_EQ(Probe::log(),
              (std::vector<std::string>{"One.Update", "keep.Update", "One.OnDisable",
                                        "One.OnDestroy", "Two.Awake", "Two.OnEnable"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Two");
    // The index is the position in build.json's list: "One" is 0, "Two" is 1.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(GameObject::Find("One"), nullptr);
    EXPECT_EQ(GameObject::Find("Keep"), keep);
    Probe::log().clear();
    Frame();
    EXPECT_EQ(Probe::log(), (std::vector<std::string>{"Two.Start", "keep.Update", "Two.Update"}));
}

TEST_F(SceneLoad, ReloadByNameAndByBuildIndexGiveFreshObjects) {
    GameObject* first = GameObject::Find("One");
    // A Ref compares equal to null once its object is destroyed, which the raw pointer could not
    // show.
    Ref<GameObject> firstRef(first);
    SceneManager::LoadScene("One");
    Frame();
    EXPECT_EQ(firstRef, nullptr);
    EXPECT_NE(GameObject::Find("One"), nullptr);
    SceneManager::LoadScene(1);
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Two");
}

TEST_F(SceneLoad, AsyncReportsProgressThenActivates) {
    auto op = SceneManager::LoadSceneAsync(1);
    EXPECT_FALSE(op->isDone);
    EXPECT_LE(op->progress, 0.9f);
    // The frame limit turns a stuck load into a failed check instead of a hang.
    for (int i = 0; i < 600 && !op->isDone; ++i) {
        EXPECT_LE(op->progress, 0.9f);
        Frame();
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Two");
}

TEST_F(SceneLoad, AsyncHeldBeforeActivationStaysAtNinetyPercent) {
    auto op = SceneManager::LoadSceneAsync("Two");
    op->allowSceneActivation = false;
    for (int i = 0; i < 600 && op->progress < 0.9f; ++i) Frame();
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    // One more frame proves that the held load does not activate late.
    Frame();
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "One");
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Two");
}

TEST_F(SceneLoad, UnknownSceneIsReportedAndTheCurrentOneStays) {
    SceneManager::ClearError();
    SceneManager::LoadScene("Missing");
    Frame();
    EXPECT_NE(SceneManager::lastError().find("Missing"), std::string::npos);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "One");
    // A bad index is reported by the call itself; no frame is needed.
    SceneManager::LoadScene(7);
    EXPECT_NE(SceneManager::lastError().find("build index 7"), std::string::npos);
}

}  // namespace
}  // namespace quill::test
