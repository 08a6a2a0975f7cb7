/*
 * Checks that one call to the analytics facade reaches GameAnalytics, tracking and Firebase in
 * that order, each with the right content. Recording doubles take the place of the two SDKs, while
 * tracking posts are read from the journal; the doubles also note how many posts existed when they
 * were called, which is what proves the order. A table pairs facade calls with the single record
 * expected in each service. The remaining tests cover refused progression types, the reading of
 * status texts and the ads wrapper, whose events take the same route.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "kit/ads/VornixMax.h"
#include "kit/analytics/GameAnalyticsHelpers.h"
#include "kit/analytics/VornixAnalytics.h"
#include "kit/analytics/VornixAnalyticsAdReporter.h"
#include "services/Services.h"
#include "services/firebase/FirebaseDouble.h"
#include "services/gameanalytics/GameAnalyticsDouble.h"
#include "services/journal/Journal.h"
#include "services/mediation/MediationService.h"
#include "services/mediation/ScriptedMediationService.h"

namespace quill::test {
namespace {

using nlohmann::json;

// Read from inside a double, this tells which side of the tracking post the call is on: 0 means
// before it, 1 after it.
size_t TrackingCount() {
    return Journal::Count({{"service", "tracking"}});
}

// The doubles note how many tracking posts had gone out when they were called, which shows
// the order of the three branches.
class OrderedGameAnalytics : public GameAnalyticsDouble {
public:
    // Gains one number for each ad, progression or design call, so its length also shows how often
    // the double was reached.
    std::vector<size_t> trackingSeen;
    // Takes the count before passing the call on to the base double, whose log the tests compare.
    void NewAdEvent(GAAdAction a, GAAdType t, const std::string& sdk,
                    const std::string& placement) override {
        trackingSeen.push_back(TrackingCount());
        GameAnalyticsDouble::NewAdEvent(a, t, sdk, placement);
    }

protected:
    void ProgressionEvent(GAProgressionStatus s, const std::string& p1,
                          const std::optional<std::string>& p2, std::optional<int> score) override {
        trackingSeen.push_back(TrackingCount());
        GameAnalyticsDouble::ProgressionEvent(s, p1, p2, score);
    }
    void DesignEvent(const std::string& id, std::optional<double> value,
                     const std::optional<json>& fields, bool merge) override {
        trackingSeen.push_back(TrackingCount());
        GameAnalyticsDouble::DesignEvent(id, value, fields, merge);
    }
};

class OrderedFirebase : public FirebaseDouble {
public:
    std::vector<size_t> trackingSeen;
    using FirebaseDouble::LogEvent;
    // Declaring one LogEvent hides the base's other overloads, which the using line above brings
    // back. Cases without parameters also expect one entry in trackingSeen, so whichever overload
    // the facade calls has to end up in this one.
    void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& p) override {
        trackingSeen.push_back(TrackingCount());
        FirebaseDouble::LogEvent(name, p);
    }
};

// One facade call with the records it must leave behind. Whole records are compared, so an extra
// field fails a case just as a missing one does.
struct FanOutCase {
    const char* name;
    std::function<void()> operation;
    json gameAnalytics;  // the one call, whole
    // The tracking post joins its parts with semicolons into a single text, whereas the other two
    // services get separate fields.
    std::string evt, value;
    json firebase;  // the one call, whole
};
void PrintTo(const FanOutCase& c, std::ostream* os) {
    *os << c.name;
}

// On a key present in both, update() would take the value from call.
json GA(json call) {
    json e = {{"service", "gameanalytics"}};
    e.update(call);
    return e;
}
// With no parameters expected the key is left out altogether; a null or an empty object would not
// compare equal to a record without it.
json FB(const std::string& name, std::optional<json> parameters = std::nullopt) {
    json e = {{"service", "firebase"}, {"call", "logEvent"}, {"name", name}};
    if (parameters) e["parameters"] = *parameters;
    return e;
}
// A missing score and a score of 0 are different records: nullopt leaves the key out, 0 writes it.
// An empty sub-level is still written, as an empty text.
json Progression(const char* status, const std::string& l, const std::string& s,
                 std::optional<int> score) {
    json e = {
        {"call", "progression"}, {"status", status}, {"progression01", l}, {"progression02", s}};
    if (score) e["score"] = *score;
    return GA(e);
}

// Gives each test its own pair of ordered doubles. The pointers are borrowed: they hold the
// addresses of what Install returned, and the fixture does not free them.
class FanOut : public KitTest, public ::testing::WithParamInterface<FanOutCase> {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // Installed after the base set-up, so that these doubles are the ones in place when the
        // test body runs.
        ga_ = &Services::Install<OrderedGameAnalytics>();
        firebase_ = &Services::Install<OrderedFirebase>();
    }
    OrderedGameAnalytics* ga_ = nullptr;
    OrderedFirebase* firebase_ = nullptr;
};

TEST_P(FanOut, GameAnalyticsThenTrackingThenFirebase) {
    const FanOutCase& c = GetParam();
    // Has to be set before the operation runs, as the Firebase branch is skipped while it is
    // false; the next test shows that side.
    VornixAnalytics::isFireBaseInit = true;
    c.operation();

    // The size is asserted, not just expected, because the next line reads element 0 and must not
    // run on an empty log.
    ASSERT_EQ(ga_->log.calls().size(), 1u) << json(ga_->log.calls()).dump();
    EXPECT_EQ(json(ga_->log.calls()[0]), c.gameAnalytics);
    const auto posts = TrackingEntries();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(
        posts[0],
        (json{{"service", "tracking"}, {"call", "post"}, {"evt", c.evt}, {"value", c.value}}));
    ASSERT_EQ(firebase_->log.calls().size(), 1u) << json(firebase_->log.calls()).dump();
    EXPECT_EQ(json(firebase_->log.calls()[0]), c.firebase);

    // No post existed when GameAnalytics was called and one did when Firebase was, so tracking ran
    // between them. The vectors also fix the number of calls to one each.
    EXPECT_EQ(ga_->trackingSeen, std::vector<size_t>{0});
    EXPECT_EQ(firebase_->trackingSeen, std::vector<size_t>{1});
}

// Leaves isFireBaseInit alone and so needs it to be false at the start. The other two services
// must get the same content as when Firebase is ready.
TEST_P(FanOut, BeforeFirebaseIsReadyOnlyGameAnalyticsAndTracking) {
    const FanOutCase& c = GetParam();
    c.operation();
    ASSERT_EQ(ga_->log.calls().size(), 1u);
    EXPECT_EQ(json(ga_->log.calls()[0]), c.gameAnalytics);
    ASSERT_EQ(TrackingEntries().size(), 1u);
    EXPECT_EQ(TrackingEntries()[0]["value"], c.value);
    EXPECT_TRUE(firebase_->log.calls().empty()) << json(firebase_->log.calls()).dump();
}

// Serves as both the input and the expected customFields, so the fields have to come through
// unchanged.
const json kIdFields = {{"AdjustID", "adj-1"}, {"MaxID", "max-2"}};

// The services differ in how they take a value. Score -1 is dropped for GameAnalytics but posted
// as "Complete;Sports;2;-1", while 0 counts as a score for both; a Start given as text loses its
// 7. Design value "30" becomes the number 30.0 for GameAnalytics, whereas "succeeded" joins the
// event id after a colon; Firebase gets the text either way. An empty value adds no separator and
// no parameter. The overload with custom fields hands Firebase a number, and tracking gets 0.0 as
// "IDs;0".
INSTANTIATE_TEST_SUITE_P(
    Operations, FanOut,
    ::testing::Values(
        FanOutCase{"level start with an empty sub-level",
                   [] { VornixAnalytics::OnLevelStart("3", ""); },
                   Progression("Start", "3", "", std::nullopt), "ga_progression", "Start;3;",
                   FB("level_start", json{{"level_name", "3;"}})},
        FanOutCase{"level start", [] { VornixAnalytics::OnLevelStart("Sports", "2"); },
                   Progression("Start", "Sports", "2", std::nullopt), "ga_progression",
                   "Start;Sports;2", FB("level_start", json{{"level_name", "Sports;2"}})},
        FanOutCase{"level complete with a score",
                   [] { VornixAnalytics::OnLevelComplete("Sports", "2", 150); },
                   Progression("Complete", "Sports", "2", 150), "ga_progression",
                   "Complete;Sports;2;150",
                   FB("level_endComplete", json{{"level_name", "Sports;2"}})},
        FanOutCase{"level complete, score -1: none for GameAnalytics",
                   [] { VornixAnalytics::OnLevelComplete("Sports", "2", -1); },
                   Progression("Complete", "Sports", "2", std::nullopt), "ga_progression",
                   "Complete;Sports;2;-1",
                   FB("level_endComplete", json{{"level_name", "Sports;2"}})},
        FanOutCase{"level fail with score 0", [] { VornixAnalytics::OnLevelFail("Limo", "11", 0); },
                   Progression("Fail", "Limo", "11", 0), "ga_progression", "Fail;Limo;11;0",
                   FB("level_endFail", json{{"level_name", "Limo;11"}})},
        FanOutCase{"progression text Start",
                   [] { VornixAnalytics::NewProgressionEvent("Start", "Dog", "30", 7); },
                   Progression("Start", "Dog", "30", std::nullopt), "ga_progression",
                   "Start;Dog;30", FB("level_start", json{{"level_name", "Dog;30"}})},
        FanOutCase{"progression text Complete",
                   [] { VornixAnalytics::NewProgressionEvent("Complete", "Dog", "30", 7); },
                   Progression("Complete", "Dog", "30", 7), "ga_progression", "Complete;Dog;30;7",
                   FB("level_endComplete", json{{"level_name", "Dog;30"}})},
        FanOutCase{"progression text Fail",
                   [] { VornixAnalytics::NewProgressionEvent("Fail", "Dog", "30", 7); },
                   Progression("Fail", "Dog", "30", 7), "ga_progression", "Fail;Dog;30;7",
                   FB("level_endFail", json{{"level_name", "Dog;30"}})},
        FanOutCase{"design event, value not a number",
                   [] { VornixAnalytics::NewDesignEvent("Rewardedgained", "succeeded"); },
                   GA({{"call", "design"}, {"eventId", "Rewardedgained:succeeded"}}), "ga_design",
                   "Rewardedgained;succeeded",
                   FB("DesignEvent_Rewardedgained", json{{"value", "succeeded"}})},
        FanOutCase{"design event, value a number",
                   [] { VornixAnalytics::NewDesignEvent("TimeToShowInter", "30"); },
                   GA({{"call", "design"}, {"eventId", "TimeToShowInter"}, {"value", 30.0}}),
                   "ga_design", "TimeToShowInter;30",
                   FB("DesignEvent_TimeToShowInter", json{{"value", "30"}})},
        FanOutCase{"design event, negative fraction",
                   [] { VornixAnalytics::NewDesignEvent("Offset", "-2.5"); },
                   GA({{"call", "design"}, {"eventId", "Offset"}, {"value", -2.5}}), "ga_design",
                   "Offset;-2.5", FB("DesignEvent_Offset", json{{"value", "-2.5"}})},
        FanOutCase{"design event, empty value",
                   [] { VornixAnalytics::NewDesignEvent("InterstitialComplete", ""); },
                   GA({{"call", "design"}, {"eventId", "InterstitialComplete"}}), "ga_design",
                   "InterstitialComplete", FB("DesignEvent_InterstitialComplete")},
        FanOutCase{"design event with custom fields and 0",
                   [] { VornixAnalytics::NewDesignEvent("IDs", kIdFields, 0.0f); },
                   GA({{"call", "design"},
                       {"eventId", "IDs"},
                       {"value", 0.0},
                       {"customFields", kIdFields},
                       {"mergeFields", false}}),
                   "ga_design", "IDs;0", FB("DesignEvent_IDs", json{{"value", 0.0}})},
        FanOutCase{"design event with custom fields and a fraction",
                   [] { VornixAnalytics::NewDesignEvent("Score", json::object(), 1.5f); },
                   GA({{"call", "design"},
                       {"eventId", "Score"},
                       {"value", 1.5},
                       {"customFields", json::object()},
                       {"mergeFields", false}}),
                   "ga_design", "Score;1.5", FB("DesignEvent_Score", json{{"value", 1.5}})},
        FanOutCase{
            "ad event",
            [] { VornixAnalytics::NewAdEvent(AdAction::Show, AdType::Interstitial, "empty"); },
            GA({{"call", "ad"},
                {"adAction", "Show"},
                {"adType", "Interstitial"},
                {"adSdkName", "Max"},
                {"adPlacement", "empty"}}),
            "ga_design", "Interstitial;Show", FB("ad_impression", json{{"Show", "Interstitial"}})},
        FanOutCase{
            "rewarded loaded",
            [] { VornixAnalytics::NewAdEvent(AdAction::Loaded, AdType::RewardedVideo, "empty"); },
            GA({{"call", "ad"},
                {"adAction", "Loaded"},
                {"adType", "RewardedVideo"},
                {"adSdkName", "Max"},
                {"adPlacement", "empty"}}),
            "ga_design", "RewardedVideo;Loaded",
            FB("ad_impression", json{{"Loaded", "RewardedVideo"}})},
        FanOutCase{
            "MREC expanded: both codes Undefined",
            [] { VornixAnalytics::NewAdEvent(AdAction::Undefined, AdType::Undefined, "empty"); },
            GA({{"call", "ad"},
                {"adAction", "Undefined"},
                {"adType", "Undefined"},
                {"adSdkName", "Max"},
                {"adPlacement", "empty"}}),
            "ga_design", "Undefined;Undefined",
            FB("ad_impression", json{{"Undefined", "Undefined"}})},
        FanOutCase{"cohort event", [] { VornixAnalytics::NewCohortEvent("interTest", "B"); },
                   GA({{"call", "design"}, {"eventId", "cohort:interTest:B"}}), "ga_design",
                   "interTest;B", FB("cohort:interTest:B")}));

// Takes over the doubles of FanOut but is used with TEST_F, so these tests have no parameter and
// must not call GetParam().
class FanOutRefused : public FanOut {};

TEST_F(FanOutRefused, UnknownProgressionTypeLogsAndSendsNothing) {
    // The facade compares the text exactly: another case, a leading blank, a longer word and an
    // empty text are all refused.
    for (const char* type : {"start", "COMPLETE", "", "Completed", " Fail", "Pause"}) {
        // A new capture in each round makes the count of one line below belong to this type alone.
        LogCapture log;
        // With Firebase marked as ready, its empty log at the end is due to the refusal and not to
        // the flag.
        VornixAnalytics::isFireBaseInit = true;
        VornixAnalytics::NewProgressionEvent(type, "1", "2", 3);
        ASSERT_EQ(log.lines().size(), 1u) << type;
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.lines()[0].text, "typeEvent must set to either Start, Fail, Complete");
    }
    // Checked once after the loop, so it covers all six texts together.
    EXPECT_TRUE(ga_->log.calls().empty());
    EXPECT_TRUE(TrackingEntries().empty());
    EXPECT_TRUE(firebase_->log.calls().empty());
}

// The helper's own reading of status texts (the facade always passes the exact ones).
TEST_F(FanOutRefused, GameAnalyticsStatusTextAnyCase) {
    // Complete and Fail are recognised in any mix of upper and lower case. Every other text in the
    // table falls back to Start, even "failed", so the whole word has to match and nothing is
    // refused here.
    const std::pair<const char*, const char*> table[] = {{"complete", "Complete"},
                                                         {"COMPLETE", "Complete"},
                                                         {"Complete", "Complete"},
                                                         {"fail", "Fail"},
                                                         {"FaIl", "Fail"},
                                                         {"Start", "Start"},
                                                         {"", "Start"},
                                                         {"failed", "Start"},
                                                         {"anything", "Start"}};
    for (const auto& [text, status] : table) {
        // Without this the calls of earlier rows would pile up, and element 0 would still be the
        // first row's call.
        ga_->log.Clear();
        // Goes straight to the helper, since the facade would refuse most of these texts before
        // they got there.
        GameAnalyticsHelpers::ProgressionEvent(text, "L", "S", 5);
        ASSERT_EQ(ga_->log.calls().size(), 1u);
        EXPECT_EQ(ga_->log.calls()[0]["status"], status) << text;
    }
}

// ---- the ads wrapper reports through the facade ----

TEST_F(FanOutRefused, AdsWrapperEventsReachAllThreeServices) {
    VornixAnalytics::isFireBaseInit = true;
    VornixAnalyticsAdReporter reporter;
    reporter.NewAdEvent(AdAction::FailedShow, AdType::Banner, "empty");
    reporter.NewDesignEvent("Interstitial", "Dismissed");
    // The whole log is compared as one list, so the order of the two calls counts as well: the ad
    // event first, then the design event.
    EXPECT_EQ(json(ga_->log.calls()),
              json::parse(R"([{"service":"gameanalytics","call":"ad","adAction":"FailedShow",
                               "adType":"Banner","adSdkName":"Max","adPlacement":"empty"},
                              {"service":"gameanalytics","call":"design",
                               "eventId":"Interstitial:Dismissed"}])"));
    ASSERT_EQ(TrackingEntries().size(), 2u);
    // Tracking puts the ad type before the action, the reverse of the order in which the arguments
    // were passed.
    EXPECT_EQ(TrackingEntries()[0]["value"], "Banner;FailedShow");
    EXPECT_EQ(TrackingEntries()[1]["value"], "Interstitial;Dismissed");
    EXPECT_EQ(firebase_->log.Of("logEvent").size(), 2u);
}

TEST_F(FanOutRefused, TheWrapperHasTheFacadeFromProgramStart) {
    // Nothing in this test installed a reporter: the program did.
    auto service = std::make_shared<ScriptedMediationService>();
    // The scripted service has been given no ads, which sends ShowRewarded down its "no ad" path.
    MediationService::Install(service);
    VornixMax::ShowRewarded(nullptr, "Coins", 0);  // no ad is ready
    // Done before the assertions, because a failing ASSERT leaves the test at once and would
    // otherwise keep the scripted service installed for later tests.
    MediationService::Reset();
    ASSERT_EQ(TrackingEntries().size(), 1u);
    // The event name is built from the text passed in: "Coins" gives "RewardedNoAdCoins".
    EXPECT_EQ(TrackingEntries()[0]["value"], "RewardedNoAdCoins;NoAdReady");
    // at(0) throws when no design call was recorded, which fails the test instead of reading a
    // missing element.
    EXPECT_EQ(ga_->log.Of("design").at(0)["eventId"], "RewardedNoAdCoins:NoAdReady");
}

}  // namespace
}  // namespace quill::test
