/*
 * Checks the Adjust client against two implementations: the local one, which writes each accepted
 * call to the journal, and the double, which keeps calls in its own log for tests to read. A table
 * of tracking calls with their expected entries is run through both, so the two have to agree on
 * shape. The remaining tests cover refused calls and the values that arrive later, the ad id and
 * the attribution. Those come through callbacks during a frame, so the tests request, advance
 * frames and only then look.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "../ServicesFixture.h"
#include "services/adjust/AdjustDouble.h"
#include "services/adjust/AdjustLocal.h"

namespace quill::test {
namespace {

using nlohmann::json;

// Made up for the tests; must never show in the journal.
const char* const kAppToken = "apptoken-test-9f3c";

AdjustConfig Config(AdjustEnvironment env = AdjustEnvironment::Sandbox) {
    AdjustConfig c;
    c.appToken = kAppToken;
    c.environment = env;
    return c;
}

class AdjustTest : public ServicesFixture {};

// Pairs an environment with the text expected for it in the journal.
struct EnvironmentCase {
    AdjustEnvironment environment;
    const char* name;
};

TEST_F(AdjustTest, StartUpIsJournaledWithTheAppTokenMasked) {
    for (EnvironmentCase c : {EnvironmentCase{AdjustEnvironment::Sandbox, "sandbox"},
                              EnvironmentCase{AdjustEnvironment::Production, "production"}}) {
        // A fresh client per environment, since a second Initialize on the same one is refused.
        // The single entry expected on the second pass also needs the journal view emptied here.
        Services::Reset();
        Services::Adjust().Initialize(Config(c.environment));
        EXPECT_TRUE(Services::Adjust().IsInitialized());
        auto entries = Journal::Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0], (json{{"service", "adjust"},
                                    {"call", "initialize"},
                                    {"appToken", "***"},
                                    {"environment", c.name}}));
        // Searches the whole serialized entry, so the token would be caught in any field, not just
        // in appToken.
        EXPECT_EQ(entries[0].dump().find(kAppToken), std::string::npos);
    }
}

// Takes the interface, so one case can run against either implementation.
struct TrackCase {
    const char* name;
    std::function<void(IAdjust&)> call;
    json expected;  // the whole entry
};
void PrintTo(const TrackCase& c, std::ostream* os) {
    *os << c.name;
}

const TrackCase kTracks[] = {
    {"EventTokenOnly",
     [](IAdjust& a) { a.TrackEvent(AdjustEvent("ret3tk")); },
     {{"service", "adjust"}, {"call", "trackEvent"}, {"eventToken", "ret3tk"}}},
    {"EventWithRevenue",
     [](IAdjust& a) {
         AdjustEvent e("intertk");
         // Zero is a revenue that was set, not a missing one: both revenue and currency must still
         // appear.
         e.SetRevenue(0, "USD");
         a.TrackEvent(e);
     },
     {{"service", "adjust"},
      {"call", "trackEvent"},
      {"eventToken", "intertk"},
      {"revenue", 0},
      {"currency", "USD"}}},
    {"EventWithParameters",
     [](IAdjust& a) {
         AdjustEvent e("rv5tk");
         // The two kinds of parameter go to separate objects in the entry and must not be mixed.
         e.AddCallbackParameter("count", "5");
         e.AddPartnerParameter("level", "3");
         a.TrackEvent(e);
     },
     {{"service", "adjust"},
      {"call", "trackEvent"},
      {"eventToken", "rv5tk"},
      {"callbackParameters", {{"count", "5"}}},
      {"partnerParameters", {{"level", "3"}}}}},
    {"AdRevenue",
     [](IAdjust& a) {
         AdjustAdRevenue r("applovin_max_sdk");
         r.SetRevenue(0.0125, "USD");
         r.SetAdRevenueNetwork("AppLovin");
         r.SetAdRevenueUnit("unit-r");
         // An ordinary string that happens to read "empty"; it is passed on as it is.
         r.SetAdRevenuePlacement("empty");
         a.TrackAdRevenue(r);
     },
     {{"service", "adjust"},
      {"call", "trackAdRevenue"},
      {"source", "applovin_max_sdk"},
      {"revenue", 0.0125},
      {"currency", "USD"},
      {"network", "AppLovin"},
      {"unit", "unit-r"},
      {"placement", "empty"}}},
};

class AdjustCalls : public AdjustTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(AdjustCalls, TheLocalClientJournalsTheEntry) {
    Services::Adjust().Initialize(Config());
    // Drops the start-up entry, so the only one left is the call under test.
    Journal::Clear();
    GetParam().call(Services::Adjust());
    auto entries = Journal::Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], GetParam().expected);
}

// Calls made too early are held, not lost. Two of them leave the journal empty, then Initialize
// writes its own entry first and the held ones after it, three in all.
TEST_P(AdjustCalls, CallsBeforeStartUpAreSentWhenItComesInOrder) {
    GetParam().call(Services::Adjust());
    GetParam().call(Services::Adjust());
    EXPECT_TRUE(Journal::Entries().empty());
    // The reference cast throws if the default client is not the local one, which fails the test.
    EXPECT_EQ(dynamic_cast<AdjustLocal&>(Services::Adjust()).heldCount(), 2u);
    Services::Adjust().Initialize(Config());
    auto entries = Journal::Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]["call"], "initialize");
    EXPECT_EQ(entries[1], GetParam().expected);
    EXPECT_EQ(entries[2], GetParam().expected);
}

// The double needs no Initialize before it records a tracking call.
TEST_P(AdjustCalls, TheDoubleRecordsTheSameShapeAndJournalsNothing) {
    auto& adj = Services::Install<AdjustDouble>();
    GetParam().call(Services::Adjust());
    ASSERT_EQ(adj.log.calls().size(), 1u);
    // Going through text turns the logged value into the same json type as the expected one before
    // they are compared.
    EXPECT_EQ(json::parse(adj.log.calls()[0].dump()), GetParam().expected);
    EXPECT_TRUE(Journal::Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, AdjustCalls, ::testing::ValuesIn(kTracks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdjustTest, CallsTheServiceWouldRefuseAreErrorsAndSendNothing) {
    IAdjust& adj = Services::Adjust();
    // A start without a token leaves the client unstarted, so the proper Initialize below can
    // still succeed.
    adj.Initialize(AdjustConfig{});
    EXPECT_FALSE(adj.IsInitialized());
    EXPECT_TRUE(Logged("no app token"));
    adj.Initialize(Config());
    adj.TrackEvent(AdjustEvent(""));
    adj.TrackAdRevenue(AdjustAdRevenue(""));
    EXPECT_TRUE(Logged("without a token"));
    EXPECT_TRUE(Logged("without a source"));
    adj.Initialize(Config());
    EXPECT_TRUE(Logged("already started"));
    // The failed start, the two refused calls and the repeated start add nothing.
    EXPECT_EQ(Journal::Entries().size(), 1u) << "the one start-up";
}

TEST_F(AdjustTest, TheAdIdComesAfterAShortDelayOnTheMainThreadEvenWhileTheGameIsFrozen) {
    auto& adj = Services::Install<AdjustLocal>();
    // Set before Initialize, so the shortened wait applies to this start.
    adj.adidDelaySeconds = 0.25;
    // At this scale the 21 frames below amount to only 0.000035 s of game time, so the id can
    // arrive only if the wait runs on unscaled time.
    Time::timeScale = 0.0001f;
    int calls = 0;
    std::string got;
    // Asked for before the start; the callback has to wait through Initialize and the delay.
    adj.GetAdidAsync([&](const std::string& id) {
        ++calls;
        got = id;
    });
    adj.Initialize(Config());
    EXPECT_EQ(adj.GetAdid(), "") << "not known before the service answered";
    Frame();
    // One frame is about 0.017 s, well short of the 0.25 s delay. With the next 20 it is 0.35 s,
    // and the callback must have run exactly once.
    EXPECT_EQ(calls, 0);
    Frames(20);  // a third of a second of real time
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(std::regex_match(got, std::regex("[0-9a-f]{32}"))) << got;
    EXPECT_EQ(adj.GetAdid(), got);

    int later = 0;
    // Counts only calls that bring the same id. Even though the id is known by now, the callback
    // waits for the next frame, so callers need not handle it running inside their own call.
    adj.GetAdidAsync([&](const std::string& id) { later += id == got; });
    EXPECT_EQ(later, 0) << "never inside the call";
    Frame();
    EXPECT_EQ(later, 1);
}

TEST_F(AdjustTest, TheAdIdIsStablePerDataFolder) {
    const std::string first = AdjustLocal::DeviceAdid();
    Application::SetPersistentDataPath(dir_);  // as on the next run
    EXPECT_EQ(AdjustLocal::DeviceAdid(), first);
    // Inside dir_, so TearDown removes it along with the rest.
    Application::SetPersistentDataPath(dir_ / "other device");
    EXPECT_NE(AdjustLocal::DeviceAdid(), first);
    Application::SetPersistentDataPath(dir_);
}

// Two seconds of frames pass, so it is the missing Initialize and not a short wait that keeps the
// id away.
TEST_F(AdjustTest, WithoutAStartTheAdIdNeverComes) {
    bool called = false;
    Services::Adjust().GetAdidAsync([&](const std::string&) { called = true; });
    Frames(120);
    EXPECT_FALSE(called);
    EXPECT_EQ(Services::Adjust().GetAdid(), "");
}

TEST_F(AdjustTest, TheAttributionOfAnOrganicInstallIsReportedWithTheAdId) {
    AdjustConfig c = Config();
    AdjustAttribution seen;
    int calls = 0;
    // Captures locals by reference, so they must live until the frames below have run.
    c.attributionChanged = [&](const AdjustAttribution& a) {
        seen = a;
        ++calls;
    };
    Services::Adjust().Initialize(c);
    // Half a second, enough for the default delay. The attribution must come once, carry the same
    // id as GetAdid and match what GetAttribution returns.
    Frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.trackerName, "Organic");
    EXPECT_EQ(seen.adid, Services::Adjust().GetAdid());
    EXPECT_EQ(Services::Adjust().GetAttribution().network, "Organic");
}

TEST_F(AdjustTest, TheDoubleHandsItsScriptedIdOverInTheNextFrameAfterDeliverAdid) {
    auto& adj = Services::Install<AdjustDouble>();
    // Nothing is generated here: id and attribution are whatever the test puts into these fields.
    adj.adid = "scripted-id";
    AdjustConfig c = Config();
    std::string attributed;
    c.attributionChanged = [&](const AdjustAttribution& a) { attributed = a.trackerName; };
    adj.attribution.trackerName = "Paid";
    adj.Initialize(c);
    EXPECT_EQ(adj.config->appToken, kAppToken) << "tests may check what the caller passed";
    // The log is masked like the journal, while adj.config keeps the real token for checks on the
    // caller.
    EXPECT_EQ(adj.log.calls()[0]["appToken"], "***");

    std::string got;
    adj.GetAdidAsync([&](const std::string& id) { got = id; });
    // Unlike the local client the double has no delay of its own; the caller stays waiting until
    // DeliverAdid.
    Frames(10);
    EXPECT_EQ(got, "");
    EXPECT_EQ(adj.GetAdid(), "");
    EXPECT_EQ(adj.waitingAdidCallers(), 1u);
    // Only schedules the answer. The next frame brings the id to the waiting caller and the
    // attribution to its callback, and GetAdid returns the id too.
    adj.DeliverAdid();
    EXPECT_EQ(got, "") << "never inside the call";
    Frame();
    EXPECT_EQ(got, "scripted-id");
    EXPECT_EQ(attributed, "Paid");
    EXPECT_EQ(adj.GetAdid(), "scripted-id");
    EXPECT_TRUE(Journal::Entries().empty());
}

}  // namespace
}  // namespace quill::test
