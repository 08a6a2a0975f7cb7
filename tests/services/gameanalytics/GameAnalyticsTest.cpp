/*
 * Checks the GameAnalytics client, its settings and its scene component. A client has to be given
 * the keys of a platform and then be initialized before the local one journals events; the double
 * records calls in any state. Two tables drive most of it: calls with the entry they should
 * produce, run against both clients, and key setups with whether they lead to a start. Other tests
 * follow the keys through journal, log and settings, where only the settings may hold them in
 * clear.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "../ServicesFixture.h"
#include "engine/scene/GameObject.h"
#include "services/gameanalytics/GameAnalytics.h"
#include "services/gameanalytics/GameAnalyticsDouble.h"
#include "services/gameanalytics/GameAnalyticsLocal.h"

namespace quill::test {
namespace {

using nlohmann::json;

// Keys made up for the tests; they must never show in the journal or the log.
const char* const kGameKey = "test-game-key-0b5e";
const char* const kSecretKey = "test-secret-key-77d1";

// Adds the platform and then looks up its index, because the update methods work by position. With
// iOS configured before Android, the second call finds index 1 and leaves the iOS entry alone.
void Configure(IGameAnalytics& ga, GAPlatform platform, const std::string& gameKey,
               const std::string& secretKey) {
    auto& s = ga.settings();
    s.AddPlatform(platform);
    int i = s.IndexOf(platform);
    s.UpdateGameKey(i, gameKey);
    s.UpdateSecretKey(i, secretKey);
    s.UpdateBuild(i, "1.2.3");
}

class GameAnalyticsTest : public ServicesFixture {
protected:
    // Gives a client that is ready for events. The journal is cleared because starting writes an
    // "initialize" entry of its own, which would upset tests that count entries.
    IGameAnalytics& Started() {
        IGameAnalytics& ga = Services::GameAnalytics();
        Configure(ga, GAPlatform::Android, kGameKey, kSecretKey);
        ga.Initialize();
        Journal::Clear();
        return ga;
    }
};

struct CallCase {
    const char* name;
    std::function<void(IGameAnalytics&)> call;
    // Checked field by field and by the number of top-level keys, so an extra top-level field
    // counts as a failure.
    json expected;  // the whole entry
};
void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.name;
}

// The arguments are merged in beside "service" and "call", not nested below them as Firebase
// parameters are.
json Entry(const char* call, json args) {
    json e = {{"service", "gameanalytics"}, {"call", call}};
    e.update(args);
    return e;
}

// Overloads differ in what they leave out. A missing second name or score gives no key at all,
// while an empty second name or a score of 0 is a given value and must appear.
const CallCase kCalls[] = {
    {"ProgressionStartOneName",
     [](IGameAnalytics& ga) { ga.NewProgressionEvent(GAProgressionStatus::Start, "3"); },
     Entry("progression", {{"status", "Start"}, {"progression01", "3"}})},
    {"ProgressionStartTwoNamesEmptySecond",
     [](IGameAnalytics& ga) { ga.NewProgressionEvent(GAProgressionStatus::Start, "3", ""); },
     Entry("progression", {{"status", "Start"}, {"progression01", "3"}, {"progression02", ""}})},
    {"ProgressionCompleteWithScore",
     [](IGameAnalytics& ga) {
         ga.NewProgressionEvent(GAProgressionStatus::Complete, "Sports", "2", 450);
     },
     Entry("progression", {{"status", "Complete"},
                           {"progression01", "Sports"},
                           {"progression02", "2"},
                           {"score", 450}})},
    {"ProgressionFailOneNameWithScore",
     [](IGameAnalytics& ga) { ga.NewProgressionEvent(GAProgressionStatus::Fail, "7", 0); },
     Entry("progression", {{"status", "Fail"}, {"progression01", "7"}, {"score", 0}})},
    {"DesignWithoutValue",
     [](IGameAnalytics& ga) { ga.NewDesignEvent("Rewardedgained:succeeded"); },
     Entry("design", {{"eventId", "Rewardedgained:succeeded"}})},
    {"DesignWithValue", [](IGameAnalytics& ga) { ga.NewDesignEvent("Coins", 250.5); },
     Entry("design", {{"eventId", "Coins"}, {"value", 250.5}})},
    {"DesignWithCustomFields",
     [](IGameAnalytics& ga) {
         // The value 0 and the flag false are written out as well, although both could pass for
         // defaults.
         ga.NewDesignEvent("IDs", 0, json{{"AdjustID", "abc"}, {"MaxID", "dev1"}}, false);
     },
     Entry("design", {{"eventId", "IDs"},
                      {"value", 0},
                      {"customFields", {{"AdjustID", "abc"}, {"MaxID", "dev1"}}},
                      {"mergeFields", false}})},
    {"AdEvent",
     [](IGameAnalytics& ga) {
         ga.NewAdEvent(GAAdAction::Show, GAAdType::Interstitial, "Max", "empty");
     },
     Entry("ad", {{"adAction", "Show"},
                  {"adType", "Interstitial"},
                  {"adSdkName", "Max"},
                  {"adPlacement", "empty"}})},
    {"AdEventUndefinedType",
     [](IGameAnalytics& ga) {
         // An undefined ad type is still sent, under the name "Undefined", instead of being
         // dropped.
         ga.NewAdEvent(GAAdAction::FailedShow, GAAdType::Undefined, "Max", "empty");
     },
     Entry("ad", {{"adAction", "FailedShow"},
                  {"adType", "Undefined"},
                  {"adSdkName", "Max"},
                  {"adPlacement", "empty"}})},
    {"ImpressionOnceSubscribed",
     [](IGameAnalytics& ga) {
         // Impressions are ignored until this call. The local client journals nothing for the
         // subscription itself, so the impression stays the single entry; the double records both
         // calls.
         ga.SubscribeMaxImpressions();
         ga.AdImpression({"REWARDED", "AppLovin", "unit-r", "empty", 0.015, "USD"});
     },
     Entry("impression", {{"adFormat", "REWARDED"},
                          {"network", "AppLovin"},
                          {"adUnitId", "unit-r"},
                          {"placement", "empty"},
                          {"revenue", 0.015},
                          {"currency", "USD"}})},
};

class GameAnalyticsCalls : public GameAnalyticsTest,
                           public ::testing::WithParamInterface<CallCase> {};

TEST_P(GameAnalyticsCalls, TheLocalClientJournalsTheEntry) {
    IGameAnalytics& ga = Started();
    GetParam().call(ga);
    auto entries = Journal::Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(Journal::Matches(entries[0], GetParam().expected)) << entries[0].dump();
    EXPECT_EQ(entries[0].size(), GetParam().expected.size()) << entries[0].dump();
}

TEST_P(GameAnalyticsCalls, TheDoubleRecordsTheSameShapeAndJournalsNothing) {
    auto& ga = Services::Install<GameAnalyticsDouble>();
    GetParam().call(Services::GameAnalytics());
    // One recorded call is not enough to expect here, since the impression case records its
    // subscription first. The entry under test is therefore the last one.
    ASSERT_FALSE(ga.log.calls().empty());
    json last = json::parse(ga.log.calls().back().dump());
    EXPECT_TRUE(Journal::Matches(last, GetParam().expected)) << last.dump();
    EXPECT_TRUE(Journal::Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, GameAnalyticsCalls, ::testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
    const char* name;
    std::function<void(IGameAnalytics&)> configure;
    // Whether Initialize should succeed; the tests run as Android, so iOS keys do not count.
    bool starts;
};
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}
class GameAnalyticsStart : public GameAnalyticsTest,
                           public ::testing::WithParamInterface<StartCase> {};

// BothPlatforms adds iOS first, which puts Android at index 1. A client that simply took the first
// entry would start with the wrong keys and fail.
const StartCase kStarts[] = {
    {"AndroidKeys",
     [](IGameAnalytics& ga) { Configure(ga, GAPlatform::Android, kGameKey, kSecretKey); }, true},
    {"BothPlatforms",
     [](IGameAnalytics& ga) {
         Configure(ga, GAPlatform::iOS, "ios-key", "ios-secret");
         Configure(ga, GAPlatform::Android, kGameKey, kSecretKey);
     },
     true},
    {"OnlyIosKeys",
     [](IGameAnalytics& ga) { Configure(ga, GAPlatform::iOS, "ios-key", "ios-secret"); }, false},
    {"AndroidWithoutSecret",
     [](IGameAnalytics& ga) { Configure(ga, GAPlatform::Android, kGameKey, ""); }, false},
    {"NoPlatform", [](IGameAnalytics&) {}, false},
};

TEST_P(GameAnalyticsStart, StartsOnlyWithBothKeysOfItsPlatform) {
    IGameAnalytics& ga = Services::GameAnalytics();
    GetParam().configure(ga);
    ga.Initialize();
    EXPECT_EQ(ga.IsInitialized(), GetParam().starts);
    // Both keys are journaled as "***". An entry that showed a real key would not match, and the
    // count would be 0.
    const json started = {{"service", "gameanalytics"}, {"call", "initialize"},
                          {"platform", "Android"},      {"gameKey", "***"},
                          {"secretKey", "***"},         {"build", "1.2.3"}};
    EXPECT_EQ(Journal::Count(started), GetParam().starts ? 1u : 0u);
    // Exactly one outcome is allowed: either the client starts or the log says that it did not.
    EXPECT_EQ(Logged("not started"), !GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(Table, GameAnalyticsStart, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameAnalyticsTest, EventsBeforeAStartAreDroppedWithOneWarning) {
    auto& ga = Services::GameAnalytics();
    ga.NewDesignEvent("Early");
    ga.NewAdEvent(GAAdAction::Loaded, GAAdType::Banner, "Max", "empty");
    EXPECT_TRUE(Journal::Entries().empty());
    // The cast to a reference throws if the slot holds another client. Both events are counted as
    // dropped, although the warning below appears once.
    EXPECT_EQ(dynamic_cast<GameAnalyticsLocal&>(ga).droppedEvents(), 2u);
    int warnings = 0;
    // Adds 1 for each line containing "dropped", so a warning per event would give 2.
    for (const auto& line : problems_) warnings += line.find("dropped") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    Configure(ga, GAPlatform::Android, kGameKey, kSecretKey);
    ga.Initialize();
    // The repeated call is deliberate: it must leave a message in the log and no second
    // "initialize" entry.
    ga.Initialize();
    EXPECT_TRUE(Logged("already initialised"));
    EXPECT_EQ(Journal::Count({{"call", "initialize"}}), 1u);
}

TEST_F(GameAnalyticsTest, ImpressionsWithoutTheSubscriptionNeverReachTheService) {
    IGameAnalytics& ga = Started();
    // Starting the client does not subscribe it; that takes a separate call.
    EXPECT_FALSE(ga.maxImpressionsSubscribed());
    ga.AdImpression({"INTER", "AppLovin", "unit-i", "empty", 0.01, "USD"});
    EXPECT_TRUE(Journal::Entries().empty());
}

TEST_F(GameAnalyticsTest, KeysNeverShowInTheJournalFileOrTheLog) {
    IGameAnalytics& ga = Services::GameAnalytics();
    // Verbose logging gives the keys the best chance to turn up in the log.
    ga.settings().verboseLogBuild = true;
    // Opened before Initialize, because that is the call that handles the keys and its entry has
    // to be in the file that is searched.
    ASSERT_TRUE(Journal::Open(dir_));
    Configure(ga, GAPlatform::Android, kGameKey, kSecretKey);
    ga.Initialize();
    ga.NewDesignEvent("IDs", 0, json{{"AdjustID", "a"}}, false);
    Journal::Flush();
    std::vector<std::string> everything = Journal::ReadFile(dir_ / Journal::kFileName);
    // The start and the design event. Without this check an empty file would pass the search
    // below.
    ASSERT_EQ(everything.size(), 2u);
    // The captured log lines, both informational and problems, go through the same search as the
    // file.
    everything.insert(everything.end(), infos_.begin(), infos_.end());
    everything.insert(everything.end(), problems_.begin(), problems_.end());
    for (const auto& line : everything) {
        EXPECT_EQ(line.find(kGameKey), std::string::npos) << line;
        EXPECT_EQ(line.find(kSecretKey), std::string::npos) << line;
    }
}

TEST_F(GameAnalyticsTest, TheLogSwitchesOfTheSettingsDecideWhatIsLogged) {
    IGameAnalytics& ga = Started();
    // Changed after the start, so the client has to consult the settings at the time of the event
    // and not keep a copy from Initialize.
    ga.settings().infoLogBuild = false;
    ga.NewDesignEvent("Quiet");
    // infos_ also covers the start made in Started(), so this requires that starting writes no
    // info line under the default settings.
    EXPECT_TRUE(infos_.empty());
    ga.settings().infoLogBuild = true;
    ga.NewDesignEvent("Loud");
    ASSERT_EQ(infos_.size(), 1u);
    EXPECT_NE(infos_[0].find("Loud"), std::string::npos);
}

TEST_F(GameAnalyticsTest, TheDoubleRecordsEvenBeforeAStartAndFollowsItsScript) {
    auto& ga = Services::Install<GameAnalyticsDouble>();
    // Makes the double refuse to start even with complete keys.
    ga.initializeSucceeds = false;
    ga.NewDesignEvent("Early");
    Configure(ga, GAPlatform::Android, kGameKey, kSecretKey);
    ga.SubscribeMaxImpressions();
    ga.Initialize();
    EXPECT_FALSE(ga.IsInitialized());
    EXPECT_TRUE(ga.maxImpressionsSubscribed());
    // The design event, the subscription and the failed start, in that order. Configure changes
    // settings only and is not recorded.
    ASSERT_EQ(ga.log.calls().size(), 3u);
    EXPECT_EQ(ga.log.calls()[0]["eventId"], "Early");
    EXPECT_EQ(ga.log.calls()[1]["call"], "subscribeMaxImpressions");
    EXPECT_EQ(ga.log.calls()[2]["secretKey"], "***");
    // Masking applies to the record; the settings must keep the real key, since a start needs it.
    EXPECT_EQ(ga.settings().platforms[0].secretKey, kSecretKey) << "the settings keep the key";
}

TEST_F(GameAnalyticsTest, SettingsEntriesAreFoundAddedUpdatedAndRemovedByIndex) {
    GameAnalyticsSettings s;
    EXPECT_EQ(s.IndexOf(GAPlatform::iOS), -1);
    s.AddPlatform(GAPlatform::iOS);
    s.AddPlatform(GAPlatform::Android);
    EXPECT_EQ(s.IndexOf(GAPlatform::Android), 1);
    s.UpdateBuild(1, "2.0");
    EXPECT_EQ(s.Find(GAPlatform::Android)->build, "2.0");
    // Android moves from index 1 to 0, so an index kept across a removal no longer points to the
    // same platform.
    s.RemovePlatformAtIndex(0);
    EXPECT_EQ(s.IndexOf(GAPlatform::Android), 0);
    EXPECT_EQ(s.Find(GAPlatform::iOS), nullptr);
    // One entry is left, so index 1 is just past the end. It throws, as does a negative index,
    // instead of touching memory outside the list.
    EXPECT_THROW(s.UpdateGameKey(1, "k"), std::out_of_range);
    EXPECT_THROW(s.RemovePlatformAtIndex(-1), std::out_of_range);
}

TEST_F(GameAnalyticsTest, TheSceneObjectIsOnePerRunAndSurvivesSceneLoads) {
    auto* first = GameObject::Create("GameAnalytics");
    auto* a = first->AddComponent<GameAnalytics>();
    auto* second = GameObject::Create("GameAnalytics copy");
    second->AddComponent<GameAnalytics>();
    // By the end of this frame the second component's object is gone, and the first one remains
    // the instance.
    Frame();
    EXPECT_EQ(GameAnalytics::Instance(), a);
    EXPECT_EQ(GameObject::Find("GameAnalytics copy"), nullptr);
    // Unloading the active scene would take an ordinary object with it.
    World::Get().UnloadScene(World::Get().activeScene());
    EXPECT_EQ(GameAnalytics::Instance(), a) << "kept in the surviving set";
}

}  // namespace
}  // namespace quill::test
