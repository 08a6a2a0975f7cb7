// What one paid impression of each format sends to Adjust and Firebase, the rewarded-view
// milestones, and the one-listener-per-run rule of both forwarders.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>

#include "RevenueRig.h"

namespace quill::test {
namespace {

using nlohmann::json;

// Converts through text to the plain json type, whose objects compare without regard to key order.
// The order of the calls in the list is kept and still matters.
std::vector<json> Plain(const std::vector<nlohmann::ordered_json>& calls) {
    std::vector<json> out;
    for (const auto& c : calls) out.push_back(json::parse(c.dump()));
    return out;
}

json AdRevenue(const MediationAdInfo& info) {
    return {{"service", "adjust"},     {"call", "trackAdRevenue"},   {"source", "applovin_max_sdk"},
            {"revenue", info.revenue}, {"currency", "USD"},          {"network", info.networkName},
            {"unit", info.adUnitId},   {"placement", info.placement}};
}
json Event(const std::string& token) {
    return {{"service", "adjust"}, {"call", "trackEvent"}, {"eventToken", token}};
}
// A revenue of zero is written out together with its currency. That differs from a record without
// these keys, and comparing whole records tells the two apart.
json EventWithNoRevenue(const std::string& token) {
    json e = Event(token);
    e["revenue"] = 0.0;
    e["currency"] = "USD";
    return e;
}

// ---- one impression of each format ----

struct Paid {
    const char* name;
    // A pointer to member lets the static table name a format's events before any service exists.
    // The test applies it to the fixture's service.
    MediationAdEvents IMediationService::*events;
    const char* label;
    std::vector<json> adjustEvents;  // before the ad-revenue record
};
void PrintTo(const Paid& p, std::ostream* os) {
    *os << p.name;
}
class OneImpression : public RevenueFixture, public ::testing::WithParamInterface<Paid> {};

// Fires one impression on the row's format with both forwarders listening, then compares the
// complete logs, so an extra or missing call on either side fails.
TEST_P(OneImpression, GoesToAdjustAndFirebase) {
    LaunchAdjust();
    LaunchFirebase();
    adjust->log.Clear();
    // The second field is set to "any", a text that no expected record contains. The format label
    // must therefore come from the event that fired, not from the info.
    const MediationAdInfo info{"unit-7", "any", "NetX", "level-end", 0.0125};
    ((*service).*GetParam().events).revenuePaid.Invoke("unit-7", info);

    std::vector<json> expected = GetParam().adjustEvents;
    expected.push_back(AdRevenue(info));
    EXPECT_EQ(Plain(adjust->log.calls()), expected);

    const json impression = {{"service", "firebase"},
                             {"call", "logEvent"},
                             {"name", "ad_impression"},
                             {"parameters",
                              {{"ad_platform", "AppLovin"},
                               {"ad_source", "NetX"},
                               {"ad_unit_name", "unit-7"},
                               {"ad_format", GetParam().label},
                               {"currency", "USD"},
                               {"value", 0.0125}}}};
    EXPECT_EQ(Plain(firebase->log.calls()), std::vector<json>{impression});
    // Six parameters in this order, the value as a number.
    ASSERT_EQ(firebase->parameters.size(), 1u);
    // The comparison above ignores key order, so the order is checked on the parameters as they
    // were handed over. It also guarantees that the last one, examined next, is the value.
    std::vector<std::string> names;
    for (const auto& p : firebase->parameters[0]) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                               "ad_format", "currency", "value"}));
    EXPECT_TRUE(std::holds_alternative<double>(firebase->parameters[0].back().value));
}

// Only interstitial and rewarded impressions send an Adjust event of their own ahead of the
// revenue record. The other four formats have an empty list and send the revenue record alone.
const Paid kPaid[] = {
    {"Interstitial",
     &IMediationService::interstitial,
     "INTER",
     {EventWithNoRevenue("inter-token")}},
    {"Rewarded", &IMediationService::rewarded, "REWARDED", {EventWithNoRevenue("rewarded-token")}},
    {"Banner", &IMediationService::banner, "BANNER", {}},
    {"MRec", &IMediationService::mrec, "MREC", {}},
    {"CrossPromo", &IMediationService::crossPromo, "XPROMO", {}},
    {"RewardedInterstitial", &IMediationService::rewardedInterstitial, "REWARDED_INTER", {}},
};
INSTANTIATE_TEST_SUITE_P(Formats, OneImpression, ::testing::ValuesIn(kPaid),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RevenueFixture, AnInfoWithoutUnitIdTakesTheEventsOne) {
    LaunchAdjust();
    LaunchFirebase();
    // The unit id inside the info is empty, so both forwarders must fall back on the id passed
    // with the event.
    service->mrec.revenuePaid.Invoke("mrec-1", {"", "mrec", "NetY", "menu", 0.5});
    ASSERT_EQ(adjust->log.Of("trackAdRevenue").size(), 1u);
    EXPECT_EQ(adjust->log.Of("trackAdRevenue")[0]["unit"], "mrec-1");
    EXPECT_EQ(firebase->log.Of("logEvent").at(0)["parameters"]["ad_unit_name"], "mrec-1");
}

// ---- rewarded-view milestones ----

struct Milestones {
    const char* name;
    std::array<int32_t, 5> at;                      // nbRV1 .. nbRV5
    int rewarded;                                   // rewarded impressions in a row
    std::vector<std::pair<int, std::string>> sent;  // (count, milestone token)
};
void PrintTo(const Milestones& m, std::ostream* os) {
    *os << m.name;
}
class RewardedMilestones : public RevenueFixture,
                           public ::testing::WithParamInterface<Milestones> {};

TEST_P(RewardedMilestones, SendTheFirstEqualMilestoneOnly) {
    VornixAdjustMaxEvent* c = LaunchAdjust();
    const auto& at = GetParam().at;
    // The limits are fields of the component, so they can only be set once the launch has created
    // it, and must be in place before the first impression.
    c->nbRV1 = at[0], c->nbRV2 = at[1], c->nbRV3 = at[2], c->nbRV4 = at[3], c->nbRV5 = at[4];
    std::vector<std::pair<int, std::string>> sent;
    for (int n = 1; n <= GetParam().rewarded; ++n) {
        adjust->log.Clear();
        // The revenue is 0 and the view still counts, because milestones depend on the number of
        // impressions and not on their value.
        service->rewarded.revenuePaid.Invoke("rewarded-1", {"rewarded-1", "rewarded", "N", "", 0});
        EXPECT_EQ(PlayerPrefs::GetInt("nbRV"), n);
        EXPECT_EQ(c->nbRV, n);
        // Format event, then at most one milestone event, then the ad-revenue record.
        const auto calls = Plain(adjust->log.calls());
        ASSERT_GE(calls.size(), 2u);
        ASSERT_LE(calls.size(), 3u);
        EXPECT_EQ(calls.front(), EventWithNoRevenue("rewarded-token"));
        EXPECT_EQ(calls.back()["call"], "trackAdRevenue");
        // Three calls mean a milestone was sent in the middle position. It is recorded with the
        // current count, so the final comparison checks both the token and the moment.
        if (calls.size() == 3) {
            EXPECT_FALSE(calls[1].contains("revenue")) << "milestones carry no revenue";
            sent.emplace_back(n, calls[1]["eventToken"]);
        }
    }
    EXPECT_EQ(sent, GetParam().sent);
}

// When several limits equal the count, the first field wins: with 2, 2, 9, 9, 9 the second view
// sends "rv1" and the ninth "rv3", nothing else. In the last row the first view matches the fifth
// field and the third view the third. Limits of 0 and -1 are not met because counting starts at 1,
// and 40 lies beyond the four views.
const Milestones kMilestones[] = {
    {"Defaults",
     {5, 10, 15, 20, 25},
     26,
     {{5, "rv1"}, {10, "rv2"}, {15, "rv3"}, {20, "rv4"}, {25, "rv5"}}},
    {"EqualMilestonesSendTheFirst", {2, 2, 9, 9, 9}, 10, {{2, "rv1"}, {9, "rv3"}}},
    {"OrderOfTheFieldsNotOfTheNumbers", {0, -1, 3, 40, 1}, 4, {{1, "rv5"}, {3, "rv3"}}},
};
INSTANTIATE_TEST_SUITE_P(Counts, RewardedMilestones, ::testing::ValuesIn(kMilestones),
                         [](const auto& info) { return std::string(info.param.name); });

// Milestones belong to a run, unlike retention events, which are sent once per store. Six views
// send "rv1" at the fifth; after the next launch the count is 0 and the fifth view sends it again.
TEST_F(RevenueFixture, RewardedCountStartsAgainAtTheNextLaunch) {
    auto rewardedOnce = [&] {
        service->rewarded.revenuePaid.Invoke("rewarded-1", {"rewarded-1", "rewarded", "N", "", 0});
    };
    LaunchAdjust();
    for (int i = 0; i < 6; ++i) rewardedOnce();
    EXPECT_EQ(PlayerPrefs::GetInt("nbRV"), 6);
    EXPECT_EQ(adjust->log.Count({{"eventToken", "rv1"}}), 1u);

    now = DaysAfterFirst(0.5);
    LaunchAdjust();
    EXPECT_EQ(PlayerPrefs::GetInt("nbRV", -1), 0);
    adjust->log.Clear();
    for (int i = 0; i < 5; ++i) rewardedOnce();
    EXPECT_EQ(adjust->log.Count({{"eventToken", "rv1"}}), 1u) << "the fifth of this run";
}

// ---- one listener per run ----

struct Forwarder {
    const char* name;
    std::function<Component*(RevenueFixture&)> create;  // a copy, in the running app
    std::function<bool()> subscribed;
    // Each forwarder reports through a different log, so the row supplies the count and the tests
    // stay the same for both.
    std::function<size_t(RevenueFixture&)> forwarded;  // impressions forwarded so far
};
void PrintTo(const Forwarder& f, std::ostream* os) {
    *os << f.name;
}
// Runs the same subscription tests on both forwarders. The helpers hide which one is being tested,
// and handler counts are taken relative to those present before the first copy was made.
class OneListener : public RevenueFixture, public ::testing::WithParamInterface<Forwarder> {
public:
    Component* Create() { return GetParam().create(*this); }
    size_t Forwarded() { return GetParam().forwarded(*this); }
    void Banner() {
        service->banner.revenuePaid.Invoke("banner-1", {"banner-1", "banner", "N", "", 0.001});
    }
    // Handlers on each format's revenue event beyond those the service had before (the
    // analytics service's impression forwarding).
    std::vector<size_t> HandlerCounts() const {
        std::vector<size_t> out;
        // Counts and baseline go through the same list of events, so index i means the same format
        // in both.
        for (size_t i = 0; i < 6; ++i) out.push_back(Events()[i]->revenuePaid.count() - base_[i]);
        return out;
    }
    void SetUp() override {
        RevenueFixture::SetUp();
        // Must run after the base set-up, which provides the service, and before any copy is
        // created, or a forwarder's own handlers would end up in the baseline.
        for (size_t i = 0; i < 6; ++i) base_[i] = Events()[i]->revenuePaid.count();
    }

private:
    std::array<MediationAdEvents*, 6> Events() const {
        return {&service->interstitial, &service->banner, &service->rewarded,
                &service->crossPromo,   &service->mrec,   &service->rewardedInterstitial};
    }
    std::array<size_t, 6> base_{};
};

TEST_P(OneListener, TheFirstCopyListensAndALaterOneDoesNot) {
    Banner();
    EXPECT_EQ(Forwarded(), 0u) << "nothing listens yet";
    Create();
    EXPECT_TRUE(GetParam().subscribed());
    // One handler on each of the six formats. The second copy must leave these numbers unchanged,
    // and the single forwarded impression at the end confirms that nothing is sent twice.
    EXPECT_EQ(HandlerCounts(), std::vector<size_t>(6, 1));
    Create();
    // The same text is expected from both forwarders, although it mentions only Adjust, since this
    // test also runs for the Firebase row.
    EXPECT_TRUE(Logged(infos, "Ignoring duplicate adjust max subscription"));
    EXPECT_EQ(HandlerCounts(), std::vector<size_t>(6, 1));
    Banner();
    EXPECT_EQ(Forwarded(), 1u);
}

TEST_P(OneListener, TheListenerSurvivesASceneLoadTheLaterCopyDoesNot) {
    // The references read as null once their component is destroyed, which lets the test ask about
    // the later copy after its scene is gone.
    Ref<Component> first(Create());
    Ref<Component> later(Create());
    World& w = World::Get();
    const int oldScene = w.activeScene();
    // A new scene becomes active before the old one is unloaded, as in a real scene change. The
    // listener must have left the old scene by then.
    w.SetActiveScene(w.NewScene());
    w.UnloadScene(oldScene);
    EXPECT_TRUE(first.get() != nullptr);
    EXPECT_TRUE(later.get() == nullptr);
    Banner();
    EXPECT_EQ(Forwarded(), 1u);
}

TEST_P(OneListener, DestroyingTheListenerTakesItsHandlersOffForANewCopy) {
    Component* first = Create();
    Destroy(first->gameObject());
    // Destruction is carried through by this tick, so the flag and the handler counts are only
    // checked afterwards.
    World::Get().Tick(1.0 / 60);
    EXPECT_FALSE(GetParam().subscribed());
    EXPECT_EQ(HandlerCounts(), std::vector<size_t>(6, 0));
    Create();
    EXPECT_EQ(HandlerCounts(), std::vector<size_t>(6, 1));
    Banner();
    EXPECT_EQ(Forwarded(), 1u);
}

// The subscribed flags are static members, so they are wrapped in functions and read when a test
// asks, not when the table is built.
const Forwarder kForwarders[] = {
    {"Adjust", [](RevenueFixture& f) -> Component* { return f.LaunchAdjust(true); },
     [] { return VornixAdjustMaxEvent::subscribed; },
     [](RevenueFixture& f) { return f.adjust->log.Of("trackAdRevenue").size(); }},
    {"Firebase", [](RevenueFixture& f) -> Component* { return f.LaunchFirebase(); },
     [] { return VornixFirebaseMaxEvent::subscribed; },
     [](RevenueFixture& f) { return f.firebase->log.Of("logEvent").size(); }},
};
INSTANTIATE_TEST_SUITE_P(Forwarders, OneListener, ::testing::ValuesIn(kForwarders),
                         [](const auto& info) { return std::string(info.param.name); });

// Being refused as a listener does not stop a copy from counting its launch. At 0.1 days after the
// first one the gap is 0, so the session count goes from 0 to 1 and the last date moves on.
TEST_F(RevenueFixture, ALaterAdjustCopyStillDoesTheBookkeeping) {
    LaunchAdjust();
    now = DaysAfterFirst(0.1);
    VornixAdjustMaxEvent* later = LaunchAdjust(true);
    EXPECT_EQ(later->nbSessionToday, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("nbSession"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("dateLastCo"), LaunchDates::Format(now));
}

}  // namespace
}  // namespace quill::test
