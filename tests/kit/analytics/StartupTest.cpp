/*
 * Runs the analytics component and GameAnalyticsHelpers::Initialize against the doubles installed
 * in Services, and judges them by the doubles' call logs, the journal's tracking entries and the
 * component's static state. A case fixes its settings first, then spawns the component, then ticks
 * the world, since the Firebase check is asked for during a tick. The answer to that check comes
 * in a later frame or when the test completes it by hand, so cases can look at both sides of it.
 * The GameAnalytics cases need no component: they set keys, add the scene object and compare the
 * resulting platform list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Application.h"
#include "engine/scene/ApplicationState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "kit/analytics/GameAnalyticsHelpers.h"
#include "kit/analytics/VornixAnalytics.h"
#include "services/Services.h"
#include "services/firebase/FirebaseDouble.h"
#include "services/gameanalytics/GameAnalytics.h"
#include "services/gameanalytics/GameAnalyticsDouble.h"

namespace quill::test {
namespace {

using nlohmann::json;

// Cut to whole seconds, so a stamp taken between two calls lies within them inclusively, even when
// all three fall in the same second.
int64_t UnixNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Looks at the roots of the persistent scene only, so a child of a persistent object would give
// false.
bool Persistent(GameObject* go) {
    const auto roots = World::Get().RootsOf(World::kPersistentScene);
    return std::find(roots.begin(), roots.end(), go) != roots.end();
}

class AnalyticsStartup : public KitTest {
protected:
    // The base resets Services, so the doubles can only be installed after it.
    void SetUp() override {
        KitTest::SetUp();
        ga_ = &Services::Install<GameAnalyticsDouble>();
        firebase_ = &Services::Install<FirebaseDouble>();
    }
    // Runs no tick, so a test can still change the doubles or call the component directly before
    // its first frame.
    VornixAnalytics* Spawn(const std::string& name) {
        return GameObject::Create(name)->AddComponent<VornixAnalytics>();
    }
    // Counts entries of the Firebase log by call name; calls to GameAnalytics are read from
    // ga_->log instead.
    size_t Calls(const std::string& call) const { return firebase_->log.Of(call).size(); }

    GameAnalyticsDouble* ga_ = nullptr;
    FirebaseDouble* firebase_ = nullptr;
};

TEST_F(AnalyticsStartup, AvailableFirebaseIsSwitchedOnAFrameLater) {
    Setting("useGameAnalytics", true);
    VornixAnalytics* a = Spawn("Analytics");
    World::Get().Tick(1.0 / 60);  // Start: the check is asked for
    EXPECT_TRUE(Persistent(a->gameObject()));
    EXPECT_EQ(VornixAnalytics::instance(), a);
    EXPECT_EQ(Calls("checkAndFixDependencies"), 1u);
    EXPECT_FALSE(VornixAnalytics::isFireBaseInit);
    // The frame in which the answer arrives is not fixed, so this ticks until the flag turns
    // rather than a set number of times.
    ASSERT_TRUE(TickUntil([] { return VornixAnalytics::isFireBaseInit; }));
    // Comparing the whole list also proves the call was made once: a second entry, or one with
    // enabled false, would fail.
    EXPECT_EQ(json(firebase_->log.Of("setAnalyticsCollectionEnabled")),
              json::parse(R"([{"service":"firebase","call":"setAnalyticsCollectionEnabled",
                               "enabled":true}])"));
}

class FirebaseUnavailable : public AnalyticsStartup,
                            public ::testing::WithParamInterface<DependencyStatus> {};

TEST_P(FirebaseUnavailable, StaysOffForTheRun) {
    Setting("useGameAnalytics", true);
    // Must be set before the first tick, which asks for the check and takes this answer.
    firebase_->dependencyAnswer = GetParam();
    VornixAnalytics* a = Spawn("Analytics");
    ASSERT_TRUE(TickUntil([&] { return Calls("checkAndFixDependencies") == 1; }));
    // These frames give the answer time to be delivered. Without them the flag could be false
    // merely because nothing had answered yet.
    for (int i = 0; i < 5; ++i) World::Get().Tick(1.0 / 60);
    EXPECT_FALSE(VornixAnalytics::isFireBaseInit);
    EXPECT_EQ(Calls("setAnalyticsCollectionEnabled"), 0u);
    EXPECT_EQ(VornixAnalytics::instance(), a);
    // Events may still be sent after a refusal; Firebase must simply see none of them.
    VornixAnalytics::OnLevelStart("1", "2");
    EXPECT_EQ(Calls("logEvent"), 0u);
}

// One case for each unavailable status. The lambda turns the status into the test name, which
// gtest requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Statuses, FirebaseUnavailable,
    ::testing::Values(DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableInvalid,
                      DependencyStatus::UnavailableMissing, DependencyStatus::UnavailablePermission,
                      DependencyStatus::UnavailableUpdateRequired,
                      DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther),
    [](const auto& info) { return std::string(NameOf(info.param)); });

TEST_F(AnalyticsStartup, EventsBeforeTheAnswerSkipFirebaseAndLaterOnesReachIt) {
    Setting("useGameAnalytics", true);
    // The double keeps the check open until the test completes it, which makes a gap in which the
    // early event can be sent.
    firebase_->holdDependencyChecks = true;
    Spawn("Analytics");
    World::Get().Tick(1.0 / 60);
    VornixAnalytics::NewDesignEvent("Early", "");
    EXPECT_EQ(Calls("logEvent"), 0u);
    // Delivers the answer inside this call, so the flag is expected to be true with no tick in
    // between.
    firebase_->CompleteDependencyChecks(DependencyStatus::Available);
    EXPECT_TRUE(VornixAnalytics::isFireBaseInit);
    VornixAnalytics::NewDesignEvent("Late", "");
    // Only the late event is listed: the early one was dropped for Firebase, not queued until the
    // answer came. Its name is the prefix DesignEvent_ followed by the name given.
    EXPECT_EQ(
        json(firebase_->log.Of("logEvent")),
        json::parse(R"([{"service":"firebase","call":"logEvent","name":"DesignEvent_Late"}])"));
    // The other two channels do not wait for Firebase, so both hold Early and Late, two entries
    // each.
    EXPECT_EQ(ga_->log.Of("design").size(), 2u);
    EXPECT_EQ(TrackingEntries().size(), 2u);
}

TEST_F(AnalyticsStartup, SecondCopyRemovesItsObject) {
    Setting("useGameAnalytics", true);
    VornixAnalytics* first = Spawn("First");
    World::Get().Tick(1.0 / 60);
    // A Ref reads as null once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<VornixAnalytics>();
    // The first tick starts the second copy, and the next one leaves a frame for its removal to
    // take effect.
    World::Get().Tick(1.0 / 60);
    World::Get().Tick(1.0 / 60);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(VornixAnalytics::instance(), first);
    // Its start-up had already asked for a check before it went.
    EXPECT_EQ(Calls("checkAndFixDependencies"), 2u);
}

TEST_F(AnalyticsStartup, WithUseGameAnalyticsOffFirebaseIsNeverUsedAndNoInstance) {
    Setting("useGameAnalytics", false);
    VornixAnalytics* a = Spawn("Analytics");
    for (int i = 0; i < 5; ++i) World::Get().Tick(1.0 / 60);
    // The object is made persistent whatever the setting says; only the instance and Firebase
    // depend on it.
    EXPECT_TRUE(Persistent(a->gameObject()));
    EXPECT_EQ(VornixAnalytics::instance(), nullptr);
    EXPECT_TRUE(firebase_->log.calls().empty());
    EXPECT_FALSE(VornixAnalytics::isFireBaseInit);
    // A second one is not removed either: no instance was ever set.
    Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<VornixAnalytics>();
    // One tick more than SecondCopyRemovesItsObject needs to see the copy gone, so a removal would
    // have shown by now.
    for (int i = 0; i < 3; ++i) World::Get().Tick(1.0 / 60);
    EXPECT_NE(second.get(), nullptr);
}

TEST_F(AnalyticsStartup, InstanceClearsWhenItsObjectGoes) {
    Setting("useGameAnalytics", true);
    VornixAnalytics* a = Spawn("Analytics");
    World::Get().Tick(1.0 / 60);
    // Without this check the null at the end would also pass if the instance had never been set.
    ASSERT_EQ(VornixAnalytics::instance(), a);
    Destroy(a->gameObject());
    World::Get().Tick(1.0 / 60);
    EXPECT_EQ(VornixAnalytics::instance(), nullptr);
}

TEST_F(AnalyticsStartup, PauseAndQuitSendSessionEndWithUnixSeconds) {
    VornixAnalytics* a = Spawn("Analytics");
    const int64_t before = UnixNow();
    // The handlers are called directly on a component that has had no tick, so session end must
    // not depend on start-up having run.
    a->OnApplicationPause(true);
    a->OnApplicationPause(false);  // coming back sends nothing
    a->OnApplicationQuit();
    const int64_t after = UnixNow();
    const auto posts = TrackingEntries();
    // Three calls but two posts: one for the pause and one for the quit.
    ASSERT_EQ(posts.size(), 2u);
    for (const json& p : posts) {
        EXPECT_EQ(p["evt"], "ga_session_end");
        const int64_t ts = std::stoll(p["value"].get<std::string>());
        EXPECT_GE(ts, before);
        EXPECT_LE(ts, after);
    }
}

TEST_F(AnalyticsStartup, TheEngineSendsSessionEndOnBackgroundAndQuitOnly) {
    Spawn("Analytics");
    World::Get().Tick(1.0 / 60);
    ApplicationState::SetCovered(true);  // a full-screen ad takes the focus: no session end
    ApplicationState::SetCovered(false);
    ApplicationState::SetWindowFocus(false);
    ApplicationState::SetWindowFocus(true);
    // Checked before going to the background, so that a post caused by the cover or the focus
    // change cannot be mistaken for one of the two below.
    EXPECT_TRUE(TrackingEntries().empty());
    ApplicationState::SetInBackground(true);
    ApplicationState::SetInBackground(false);
    ApplicationState::Quit();
    ApplicationState::Quit();  // the run ends once
    const auto posts = TrackingEntries();
    // One post comes from entering the background and one from the first Quit; returning and the
    // second Quit add nothing.
    ASSERT_EQ(posts.size(), 2u);
    for (const json& p : posts) EXPECT_EQ(p["evt"], "ga_session_end");
}

// ---- GameAnalyticsHelpers::Initialize ----

class GameAnalyticsStartup : public AnalyticsStartup {
protected:
    void WithSceneObject() { GameObject::Create("GameAnalytics")->AddComponent<GameAnalytics>(); }
    // Sets all four fields, so no case depends on what the default settings hold for a key it
    // leaves out.
    void Keys(const std::string& androidGame, const std::string& androidSecret,
              const std::string& iosGame, const std::string& iosSecret) {
        Setting("gameAnalyticsAndroidGameKey", androidGame);
        Setting("gameAnalyticsAndroidSecretKey", androidSecret);
        Setting("gameAnalyticsIosGameKey", iosGame);
        Setting("gameAnalyticsIosSecretKey", iosSecret);
    }
    // Turns each entry into a four-element array in list order, so one comparison covers the order
    // as well as the values.
    json Platforms() {
        json out = json::array();
        for (const auto& p : ga_->settings().platforms)
            out.push_back({NameOf(p.platform), p.gameKey, p.secretKey, p.build});
        return out;
    }
};

TEST_F(GameAnalyticsStartup, WithoutTheSceneObjectItThrowsAndRegistersNothing) {
    Keys("ag", "as", "ig", "is");
    // Caught by hand rather than with a throw assertion so that the message can be compared too.
    // The checks after it make sure the failure came before anything was registered.
    try {
        GameAnalyticsHelpers::Initialize();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "It seems like you haven't instantiated GameAnalytics GameObject");
    }
    EXPECT_TRUE(ga_->settings().platforms.empty());
    EXPECT_TRUE(ga_->log.calls().empty());
    EXPECT_FALSE(ga_->IsInitialized());
}

// One row of the key table. The build slot in platforms stays blank there, and the test fills it
// from Application::version.
struct KeysCase {
    const char* name;
    std::string androidGame, androidSecret, iosGame, iosSecret;
    bool androidBefore;  // the service's settings already hold an Android entry
    json platforms;      // [platform, game key, secret key, build] in order
};
// gtest finds this by argument lookup and prints the label on failure. The labels hold spaces, so
// they could not serve as test names.
void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

class GameAnalyticsKeys : public GameAnalyticsStartup,
                          public ::testing::WithParamInterface<KeysCase> {};

TEST_P(GameAnalyticsKeys, PlatformsFromTheSettings) {
    const KeysCase& c = GetParam();
    const std::string v = Application::version;
    Keys(c.androidGame, c.androidSecret, c.iosGame, c.iosSecret);
    // Goes in before Initialize with keys no row expects, so a leftover "old" shows that the entry
    // was neither updated nor removed.
    if (c.androidBefore) GameAnalyticsHelpers::AddOrUpdatePlatform(GAPlatform::Android, "old", "o");
    WithSceneObject();
    GameAnalyticsHelpers::Initialize();
    json expected = c.platforms;
    for (json& p : expected) p[3] = v;
    EXPECT_EQ(Platforms(), expected);
    EXPECT_FALSE(ga_->settings().infoLogBuild);
    EXPECT_FALSE(ga_->settings().verboseLogBuild);
    EXPECT_TRUE(ga_->maxImpressionsSubscribed());
    EXPECT_TRUE(ga_->IsInitialized());
    // Exactly two calls, with the impression subscription ahead of initialize.
    ASSERT_EQ(ga_->log.calls().size(), 2u);
    EXPECT_EQ(ga_->log.calls()[0]["call"], "subscribeMaxImpressions");
    EXPECT_EQ(ga_->log.calls()[1]["call"], "initialize");
}

// The iOS entry is present in every row, even with blank keys. The Android entry is left out only
// when neither platform has a usable pair: "ag" without a secret does not count, while the iOS
// pair alone keeps an Android entry with blank keys. New entries go iOS first, but an Android
// entry that already exists keeps its place at the front.
INSTANTIATE_TEST_SUITE_P(
    Keys, GameAnalyticsKeys,
    ::testing::Values(KeysCase{"both platforms", "ag", "as", "ig", "is", false,
                               json::parse(R"([["iOS","ig","is",""],["Android","ag","as",""]])")},
                      KeysCase{"Android keys alone", "ag", "as", "", "", false,
                               json::parse(R"([["iOS","","",""],["Android","ag","as",""]])")},
                      KeysCase{"iOS keys alone still count as present", "", "", "ig", "is", false,
                               json::parse(R"([["iOS","ig","is",""],["Android","","",""]])")},
                      KeysCase{"no keys: Android removed", "", "", "", "", true,
                               json::parse(R"([["iOS","","",""]])")},
                      KeysCase{"Android game key without secret and no iOS keys", "ag", "", "", "",
                               false, json::parse(R"([["iOS","","",""]])")},
                      KeysCase{"existing Android entry updated in place", "ag", "as", "ig", "is",
                               true,
                               json::parse(R"([["Android","ag","as",""],["iOS","ig","is",""]])")}));

}  // namespace
}  // namespace quill::test
