// Singleton<T>: found in the scene, made on demand, duplicates, and the quitting rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/session/Singleton.h"

namespace quill::test {
namespace {

// Checks how a per-type instance is looked up, created, kept and refused, using two small
// component types. Each test arranges objects in a world the fixture has just emptied, calls
// Instance(), then compares the pointer it gets with the world's object count and the captured log
// lines. The kept instance and the quitting flag belong to the type rather than to an object, so
// the fixture resets them for both types around each test. Tests about quitting destroy the object
// and tick one frame before they ask again.
class SingletonProbe : public Singleton<SingletonProbe> {};
// Runs during static initialisation, so the type is known before a test adds it. The empty
// callback registers no fields or methods.
Registration<SingletonProbe, Behaviour> probeType("SingletonProbe", [](auto&) {});

// Asks for the instance from its own Awake, as a component that needs itself set up would.
class EagerSingleton : public Singleton<EagerSingleton> {
public:
    EagerSingleton* seenInAwake = nullptr;
    // Runs while the outer Instance() call is still creating this object, so the nested call has
    // to come back with this same component instead of making a second one.
    void Awake() override { seenInAwake = Instance(); }
};
Registration<EagerSingleton, Behaviour> eagerType("EagerSingleton", [](auto&) {});

// Count() compares whole lines, so the doubled space and the spelling are part of what is
// expected.
const std::string kDuplicates =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopenning the scene might fix it.";
const std::string kQuitting =
    "[Singleton] Instance 'SingletonProbe' already destroyed on application quit. Won't create "
    "again - returning null.";

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is emptied before the statics are reset: destroying an instance raises
        // applicationIsQuitting, and a flag left up would make Instance() return null in the next
        // test.
        World::Get().Reset();
        SingletonProbe::ResetStatics();
        EagerSingleton::ResetStatics();
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            lines.push_back({level, line});
        });
    }
    void TearDown() override {
        // The callback holds this fixture's pointer, so it has to go before the fixture does.
        // Removing it first also keeps lines logged by the clean-up out of the record.
        Debug::RemoveCapture(capture_);
        World::Get().Reset();
        SingletonProbe::ResetStatics();
        EagerSingleton::ResetStatics();
    }
    int Count(LogLevel level, const std::string& line) const {
        return int(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.first == level && l.second == line;
        }));
    }
    std::vector<std::pair<LogLevel, std::string>> lines;

private:
    int capture_ = 0;
};

TEST_F(SingletonTest, MakesOneThatSurvivesLoadsWhenTheSceneHasNone) {
    SingletonProbe* first = SingletonProbe::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "~SingletonProbe");
    EXPECT_EQ(first->gameObject()->sceneHandle(), World::kPersistentScene);
    EXPECT_EQ(Count(LogLevel::Info,
                    "[Singleton] An instance of SingletonProbe is needed in the scene, so "
                    "'~SingletonProbe (GameObject)' was created with DontDestroyOnLoad."),
              1);
    // Taken after the first call, so an object made by the second call would show up as a
    // difference.
    const size_t objects = World::Get().objectCount();
    EXPECT_EQ(SingletonProbe::Instance(), first);
    EXPECT_EQ(World::Get().objectCount(), objects);
    EXPECT_EQ(FindObjectsOfType<SingletonProbe>().size(), 1u);
}

TEST_F(SingletonTest, UsesTheOneInTheSceneAndLeavesItInTheScene) {
    GameObject* go = GameObject::Create("Store Opener");
    auto* placed = go->AddComponent<SingletonProbe>();
    // Read before Instance() is called, to show that a found object stays in its own scene, while
    // a created one goes to the persistent scene.
    const int scene = go->sceneHandle();
    EXPECT_EQ(SingletonProbe::Instance(), placed);
    EXPECT_EQ(go->sceneHandle(), scene);
    EXPECT_EQ(Count(LogLevel::Info, "[Singleton] Using instance already created: Store Opener"), 1);
    EXPECT_EQ(SingletonProbe::Instance(), placed);
    EXPECT_EQ(Count(LogLevel::Info, "[Singleton] Using instance already created: Store Opener"), 1)
        << "a kept instance is handed out without looking again";
}

TEST_F(SingletonTest, InactiveOnesAreNotFound) {
    GameObject* off = GameObject::Create("Off");
    auto* hidden = off->AddComponent<SingletonProbe>();
    off->SetActive(false);
    SingletonProbe* got = SingletonProbe::Instance();
    ASSERT_NE(got, nullptr);
    EXPECT_NE(got, hidden);
    EXPECT_EQ(got->gameObject()->name, "~SingletonProbe");
}

TEST_F(SingletonTest, DuplicatesAreReportedAndOneOfThemIsUsed) {
    auto* a = GameObject::Create("A")->AddComponent<SingletonProbe>();
    auto* b = GameObject::Create("B")->AddComponent<SingletonProbe>();
    SingletonProbe* got = SingletonProbe::Instance();
    // Either one is accepted; the test doesn't fix which duplicate wins.
    EXPECT_TRUE(got == a || got == b);
    EXPECT_EQ(Count(LogLevel::Error, kDuplicates), 1);
    EXPECT_EQ(FindObjectsOfType<SingletonProbe>().size(), 2u) << "nothing is made or removed";
}

struct QuitCase {
    const char* name;
    bool placeAnotherInScene;
};
void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}
class SingletonQuitting : public SingletonTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(SingletonQuitting, NothingIsHandedOutOnceAnInstanceWasDestroyed) {
    SingletonProbe* first = SingletonProbe::Instance();
    ASSERT_NE(first, nullptr);
    Destroy(first->gameObject());
    // Destroy() is followed by a tick so that the destruction has taken place before the flag is
    // read.
    World::Get().Tick(1.0 / 60);
    EXPECT_TRUE(SingletonProbe::applicationIsQuitting);
    // Added after the flag went up. A search would find this one, so a null result shows that the
    // flag is checked before the scene is searched.
    if (GetParam().placeAnotherInScene) GameObject::Create("Late")->AddComponent<SingletonProbe>();
    const size_t objects = World::Get().objectCount();
    // Two calls must give two warnings: the refusal is logged per call, unlike the "Using
    // instance" line, which appears once.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(SingletonProbe::Instance(), nullptr);
    EXPECT_EQ(World::Get().objectCount(), objects);
    EXPECT_EQ(Count(LogLevel::Warning, kQuitting), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, SingletonQuitting,
                         ::testing::Values(QuitCase{"NoneLeft", false},
                                           QuitCase{"AnotherInTheScene", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingletonTest, DestroyingAFoundOneAlsoEndsTheRun) {
    GameObject* go = GameObject::Create("Placed");
    go->AddComponent<SingletonProbe>();
    ASSERT_NE(SingletonProbe::Instance(), nullptr);
    Destroy(go);
    World::Get().Tick(1.0 / 60);
    EXPECT_EQ(SingletonProbe::Instance(), nullptr);
}

TEST_F(SingletonTest, AnInstanceAskingForItselfInAwakeGetsItself) {
    EagerSingleton* made = EagerSingleton::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->seenInAwake, made);
    EXPECT_EQ(FindObjectsOfType<EagerSingleton>().size(), 1u);
    EXPECT_EQ(EagerSingleton::Instance(), made);
}

TEST_F(SingletonTest, TypesKeepTheirOwnState) {
    SingletonProbe* probe = SingletonProbe::Instance();
    Destroy(probe->gameObject());
    World::Get().Tick(1.0 / 60);
    EXPECT_TRUE(SingletonProbe::applicationIsQuitting);
    // EagerSingleton was never destroyed here, so its flag must still be down and its Instance()
    // must still deliver.
    EXPECT_FALSE(EagerSingleton::applicationIsQuitting);
    EXPECT_NE(EagerSingleton::Instance(), nullptr);
}

}  // namespace
}  // namespace quill::test
