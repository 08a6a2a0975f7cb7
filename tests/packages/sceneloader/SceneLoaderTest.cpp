/*
 * Runs SceneLoader against a small content folder written to a temporary directory, advancing the
 * world frame by frame. The fixture loads scene One before a test body starts; the tests then
 * request a load and tick until the active scene changes, the loader gives up or a frame limit is
 * reached. Log lines above Info level are collected on the side, so a test can demand either
 * silence or a particular message. World, content root, resources and time scale are shared by the
 * whole process, which is why the fixture puts them back afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "packages/sceneloader/SceneLoader.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// A scene with a loader whose screen the scene saved as visible.
std::string SceneWithLoader(const std::string& marker) {
    // The marker becomes the name of a second root object, which lets a test prove which scene's
    // objects are present, for instance by finding InTwo after the switch.
    return R"({"objects": [
        {"name": "Loader", "components": [{"type": "SceneLoader",
            "fields": {"loadingScreen": "Loader/Screen"}}],
         "children": [{"name": "Screen", "active": true}]},
        {"name": ")" +
           marker + R"("}]})";
}

// Setup order matters: the content root must point at the new folder and the files must be written
// before the scene manager starts and loads One.
class SceneLoading : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        // mkdtemp fills in the six X characters in place, so it needs a writable buffer rather
        // than a temporary or a literal.
        std::string pattern = (fs::temp_directory_path() / "quill-loader-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        base_ = pattern;
        // Remembered before the root is replaced, so that TearDown can restore it for tests that
        // run later in the same process.
        previous_ = ContentLoader::ContentRoot();
        ContentLoader::SetContentRoot(base_ / "content");
        Resources::Clear();
        Write("build.json", R"({"scenes": ["One", "Two"]})");
        Write("scenes/One.json", SceneWithLoader("InOne"));
        Write("scenes/Two.json", SceneWithLoader("InTwo"));
        // Cut off in the middle of the array, so it fails as JSON. BadType below is well-formed
        // and fails on its component type instead.
        Write("scenes/Broken.json", R"({"objects": [)");
        Write("scenes/BadType.json",
              R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
        // A name listed here passes the loader's first check, whether or not its scene can be
        // loaded. That separates names refused at once from Ghost, Broken and BadType, which are
        // accepted and fail later.
        Write("resources/SceneLoaderSettings.json", R"({"scenes": [
            {"name": "One", "description": "The first scene"},
            {"name": "Two", "description": "The second scene"},
            {"name": "Ghost", "description": "Listed, but there is no file"},
            {"name": "Broken"}, {"name": "BadType"}]})");
        SceneManager::Init();
        SceneManager::LoadSceneNow("One");
        // Added after One is loaded, so messages from the setup don't count against a test. The
        // callback holds a pointer to the fixture and must be removed before the fixture goes
        // away.
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) log_.push_back(line);
        });
    }
    void TearDown() override {
        // Removed before the world is reset, so teardown messages don't reach the log.
        Debug::RemoveCapture(capture_);
        World::Get().Reset();
        Time::timeScale = 1;
        Resources::Clear();
        ContentLoader::SetContentRoot(previous_);
        fs::remove_all(base_);
    }
    void Write(const std::string& relative, const std::string& text) {
        fs::path p = base_ / "content" / relative;
        fs::create_directories(p.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before anything reads it.
        std::ofstream(p) << text;
    }
    // One frame is a sixtieth of a second of real time, so 30 calls make half a second.
    static void Frame() { World::Get().Tick(1.0 / 60); }
    static std::string Active() { return SceneManager::GetActiveScene().name; }
    bool Logged(const std::string& fragment) const {
        for (const auto& l : log_)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }

    fs::path base_, previous_;
    int capture_ = 0;
    std::vector<std::string> log_;
};

TEST_F(SceneLoading, AwakeHidesTheScreenAndTheCurrentLoaderIsTheScenes) {
    SceneLoader* loader = SceneLoader::GetCurrent();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->name(), "Loader");
    ASSERT_NE(loader->loadingScreen.get(), nullptr);
    // The scene file saves the screen as active, so finding it inactive shows that the loader hid
    // it.
    EXPECT_FALSE(loader->loadingScreen->activeSelf());
    EXPECT_FALSE(loader->isLoading());
}

struct TimingCase {
    const char* name;
    float minimumDisplayTime;
    float timeScale;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures instead of raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadTiming : public SceneLoading, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(LoadTiming, ScreenStaysUpForTheMinimumTimeThenGoesWithTheOldScene) {
    const TimingCase& c = GetParam();
    Time::timeScale = c.timeScale;
    SceneLoader* loader = SceneLoader::GetCurrent();
    ASSERT_NE(loader, nullptr);
    loader->minimumDisplayTime = c.minimumDisplayTime;
    // The raw pointer dangles once the old scene is destroyed. A Ref compares equal to null from
    // then on, which the end of the test relies on.
    Ref<SceneLoader> loaderRef(loader);
    Ref<GameObject> screen = loader->loadingScreen;

    loader->LoadScene("Two");
    EXPECT_TRUE(loader->isLoading());
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(loader->progress(), 0.0f);
    EXPECT_EQ(loader->loadingSceneName(), "Two");
    EXPECT_EQ(loader->loadingText(), "The second scene");

    // The file is read at the end of the first frame; activation waits for the minimum time
    // on the real clock, whatever the time scale.
    const int expectedFrames = std::max(2, int(std::ceil(c.minimumDisplayTime * 60 - 1e-3f)));
    // Half a second gives 0.5 * 60 - 0.001 = 29.999, rounded up to 30 frames; the small
    // subtraction stops float error from adding a frame. With no minimum the result is the floor
    // of 2: one frame to read the file and one to activate it.
    int frames = 0;
    float lastProgress = 0;
    // The limit of 600 frames, ten seconds, turns a load that never finishes into a failed count
    // instead of a hang.
    while (Active() == "One" && frames < 600) {
        ASSERT_TRUE(screen.get() && screen->activeSelf()) << "frame " << frames;
        EXPECT_GE(loaderRef->progress(), lastProgress);
        // Sampled before the tick, because the loader is gone after the frame that switches
        // scenes.
        lastProgress = loaderRef->progress();
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, expectedFrames);
    EXPECT_EQ(lastProgress, 1.0f);  // read and waiting before it was let through
    EXPECT_EQ(Active(), "Two");
    // The loader and its screen went with the scene it belonged to.
    EXPECT_EQ(loaderRef, nullptr);
    EXPECT_EQ(screen, nullptr);
    SceneLoader* next = SceneLoader::GetCurrent();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(GameObject::Find("InTwo"), nullptr);
    EXPECT_FALSE(next->loadingScreen->activeSelf());
    EXPECT_FALSE(next->isLoading());
    // The streamed part is evaluated only when the check fails, so front() isn't called on an
    // empty log.
    EXPECT_TRUE(log_.empty()) << log_.front();
}

// The slowed and stopped cases expect the same frame counts as normal speed. If the wait used
// scaled time, half a second at 0.001 would need 30000 frames and run into the limit.
const TimingCase kTimings[] = {
    {"NoMinimum", 0, 1},
    {"HalfSecond", 0.5f, 1},
    {"HalfSecondWhilePaused", 0.5f, 0.001f},
    {"OneSecondWhilePaused", 1, 0.001f},
    {"TimeStopped", 0.25f, 0},
};
INSTANTIATE_TEST_SUITE_P(Table, LoadTiming, ::testing::ValuesIn(kTimings));

TEST_F(SceneLoading, SurvivingLoaderHidesItsScreenAsTheSceneActivatesAndCanLoadAgain) {
    GameObject* keep = GameObject::Create("KeepLoader");
    GameObject* screen = GameObject::Create("KeepScreen");
    screen->transform()->SetParent(keep->transform());
    auto* loader = keep->AddComponent<SceneLoader>();
    loader->loadingScreen = screen;
    loader->minimumDisplayTime = 0.1f;
    // The screen is a child of this object, so it survives the scene change along with the loader.
    DontDestroyOnLoad(keep);
    Frame();
    EXPECT_FALSE(screen->activeSelf());

    // Going there and back shows that a finished load leaves the loader ready for another.
    for (const char* target : {"Two", "One"}) {
        // The way a content event calls it.
        loader->CallMethod("LoadScene", {Value::String(target)});
        EXPECT_TRUE(screen->activeSelf());
        int frames = 0;
        while (Active() != target && frames < 600) {
            EXPECT_TRUE(screen->activeSelf());
            Frame();
            ++frames;
        }
        EXPECT_EQ(Active(), target);
        // Hidden in the same frame the scene became active.
        EXPECT_FALSE(screen->activeSelf());
        EXPECT_FALSE(loader->isLoading());
        // After a successful load progress stays at 1, whereas a failed one drops back to 0.
        EXPECT_EQ(loader->progress(), 1.0f);
        // The new scene's own loader is the current one.
        EXPECT_EQ(SceneLoader::GetCurrent()->name(), "Loader");
    }
    EXPECT_TRUE(log_.empty()) << log_.front();
}

struct RefusedCase {
    const char* name;
    const char* scene;
    const char* settingsAsset;
    std::vector<std::string> logged;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedLoad : public SceneLoading, public ::testing::WithParamInterface<RefusedCase> {};

// Refusal happens inside LoadScene itself: the screen is already down when the call returns. The
// frames that follow check that nothing was queued for later.
TEST_P(RefusedLoad, UnknownScenesAreErrorsAndChangeNothing) {
    const RefusedCase& c = GetParam();
    SceneLoader* loader = SceneLoader::GetCurrent();
    loader->settingsAsset = c.settingsAsset;
    loader->LoadScene(c.scene);
    EXPECT_FALSE(loader->isLoading());
    EXPECT_FALSE(loader->loadingScreen->activeSelf());
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Active(), "One");
    EXPECT_EQ(SceneLoader::GetCurrent(), loader);
    for (const auto& fragment : c.logged) EXPECT_TRUE(Logged(fragment)) << fragment;
}

// In NoSettings the scene Two is loadable, yet it is refused because the settings asset that would
// list it is missing. Both problems must be logged.
const RefusedCase kRefused[] = {
    {"NotListed",
     "Nowhere",
     "SceneLoaderSettings",
     {"SceneLoader on 'Loader': unknown scene 'Nowhere'",
      "content/resources/SceneLoaderSettings.json"}},
    {"EmptyName", "", "SceneLoaderSettings", {"unknown scene ''"}},
    {"NoSettings",
     "Two",
     "Elsewhere",
     {"content/resources/Elsewhere.json: missing", "unknown scene 'Two'"}},
};
INSTANTIATE_TEST_SUITE_P(Table, RefusedLoad, ::testing::ValuesIn(kRefused));

class FailedLoad : public SceneLoading, public ::testing::WithParamInterface<const char*> {};

// These names pass the settings check, so the screen goes up first and comes down when the load
// itself fails, with One still active.
TEST_P(FailedLoad, ScreenComesDownAndTheErrorIsLogged) {
    SceneLoader* loader = SceneLoader::GetCurrent();
    loader->minimumDisplayTime = 0;
    loader->LoadScene(GetParam());
    EXPECT_TRUE(loader->loadingScreen->activeSelf());
    for (int i = 0; i < 10 && loader->isLoading(); ++i) Frame();
    EXPECT_FALSE(loader->isLoading());
    EXPECT_FALSE(loader->loadingScreen->activeSelf());
    EXPECT_EQ(loader->progress(), 0.0f);
    EXPECT_EQ(Active(), "One");
    EXPECT_TRUE(Logged(std::string("scene '") + GetParam() + "' couldn't be loaded"));
}

INSTANTIATE_TEST_SUITE_P(Table, FailedLoad, ::testing::Values("Ghost", "Broken", "BadType"));

// The first request wins: the second is logged and dropped, not queued.
TEST_F(SceneLoading, SecondRequestWhileLoadingIsIgnored) {
    SceneLoader* loader = SceneLoader::GetCurrent();
    loader->minimumDisplayTime = 0;
    loader->LoadScene("Two");
    loader->LoadScene("One");
    EXPECT_EQ(loader->loadingSceneName(), "Two");
    EXPECT_TRUE(Logged("already loading 'Two'; 'One' ignored"));
    for (int i = 0; i < 10 && Active() == "One"; ++i) Frame();
    EXPECT_EQ(Active(), "Two");
}

// Scene files and content events reach the loader by these strings, so renaming one breaks content
// without a compile error.
TEST_F(SceneLoading, RegisteredForContent) {
    const TypeInfo* t = TypeRegistry::Find("SceneLoader");
    ASSERT_NE(t, nullptr);
    for (const char* f : {"loadingScreen", "minimumDisplayTime", "settingsAsset", "isLoading",
                          "progress", "loadingSceneName", "loadingText"})
        EXPECT_NE(t->FindField(f), nullptr) << f;
    const MethodInfo* m = t->FindMethod("LoadScene");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->params.size(), 1u);
    EXPECT_EQ(m->params[0].kind, FieldType::Kind::String);
}

}  // namespace
}  // namespace quill
