/*
 * Checks the Firebase client through its interface, for both the local implementation and the
 * double. Calls on the local client end up as journal entries, while the double keeps them in its
 * own log and leaves the journal empty. One table of calls with expected entries drives both, so
 * the two cannot drift apart in shape. The dependency check is the asynchronous part: its task
 * completes in a later frame, or, when the double holds it, once the test answers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "../ServicesFixture.h"
#include "services/firebase/FirebaseDouble.h"
#include "services/firebase/FirebaseLocal.h"
#include "services/firebase/FirebaseNames.h"

namespace quill::test {
namespace {

using nlohmann::json;

class FirebaseTest : public ServicesFixture {};

TEST_F(FirebaseTest, TheDependencyCheckCompletesOnlyAfterAFrameOnTheMainThread) {
    const int64_t askedIn = Time::frameCount;
    auto task = Services::Firebase().CheckAndFixDependenciesAsync();
    int calls = 0;
    // Starts at a status other than the expected one, so Available can only have come from the
    // continuation.
    DependencyStatus seen = DependencyStatus::UnavailableOther;
    std::thread::id ranOn;
    int64_t ranIn = -1;
    task.ContinueWithOnMainThread([&](const DependencyStatus& s) {
        ++calls;
        seen = s;
        ranOn = std::this_thread::get_id();
        ranIn = Time::frameCount;
    });
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), DependencyStatus::Available);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, DependencyStatus::Available);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // The answer belongs to a later frame than the question, so callers can finish their own setup
    // before it arrives.
    EXPECT_GT(ranIn, askedIn);
    // Further frames must not run the continuation again.
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Journal::Entries().empty()) << "a check sends nothing";
}

TEST_F(FirebaseTest, ADeviceWithoutTheDependenciesAnswersItsStatus) {
    auto& fb = Services::Install<FirebaseLocal>();
    // Install returns the concrete type, which gives access to this field; the answer is set
    // before the check is asked for.
    fb.dependencyAnswer = DependencyStatus::UnavailableMissing;
    auto task = fb.CheckAndFixDependenciesAsync();
    Frame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), DependencyStatus::UnavailableMissing);
}

struct EventCase {
    const char* name;
    std::function<void(IFirebase&)> call;
    // Compared for matching fields and for the number of top-level keys, so an additional
    // top-level field fails the test too.
    json expected;  // the whole entry
};
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

// Null stands for a call without parameters, and then the "parameters" key is left out altogether
// instead of being stored empty.
json LogEntry(const char* name, json parameters = nullptr) {
    json e = {{"service", "firebase"}, {"call", "logEvent"}, {"name", name}};
    if (!parameters.is_null()) e["parameters"] = parameters;
    return e;
}

// The expected entries spell names out as plain text, so a changed constant in FirebaseNames fails
// here. The long value, 1 << 40, is 1099511627776 and does not fit in 32 bits, so a narrowing
// conversion on the way would show.
const EventCase kEvents[] = {
    {"NoParameter", [](IFirebase& fb) { fb.LogEvent("DesignEvent_Rate"); },
     LogEntry("DesignEvent_Rate")},
    {"TextParameter",
     [](IFirebase& fb) {
         fb.LogEvent(FirebaseNames::EventLevelStart, FirebaseNames::ParameterLevelName, "3;");
     },
     LogEntry("level_start", {{"level_name", "3;"}})},
    {"IntParameter", [](IFirebase& fb) { fb.LogEvent("coins", "value", 250); },
     LogEntry("coins", {{"value", 250}})},
    {"LongParameter", [](IFirebase& fb) { fb.LogEvent("big", "value", int64_t(1) << 40); },
     LogEntry("big", {{"value", int64_t(1) << 40}})},
    {"NumberParameter",
     [](IFirebase& fb) { fb.LogEvent("DesignEvent_IDs", FirebaseNames::ParameterValue, 0.0); },
     LogEntry("DesignEvent_IDs", {{"value", 0.0}})},
    {"AdImpressionSixParameters",
     [](IFirebase& fb) {
         // The list form takes text and numbers side by side; the revenue has to arrive as the
         // number 0.0125, not as text.
         fb.LogEvent(FirebaseNames::EventAdImpression,
                     {{FirebaseNames::ParameterAdPlatform, "AppLovin"},
                      {FirebaseNames::ParameterAdSource, "AppLovin"},
                      {FirebaseNames::ParameterAdUnitName, "unit-i"},
                      {FirebaseNames::ParameterAdFormat, "INTER"},
                      {FirebaseNames::ParameterCurrency, "USD"},
                      {FirebaseNames::ParameterValue, 0.0125}});
     },
     LogEntry("ad_impression", {{"ad_platform", "AppLovin"},
                                {"ad_source", "AppLovin"},
                                {"ad_unit_name", "unit-i"},
                                {"ad_format", "INTER"},
                                {"currency", "USD"},
                                {"value", 0.0125}})},
    {"UserProperty", [](IFirebase& fb) { fb.SetUserProperty("cohort", "B"); },
     json{
         {"service", "firebase"}, {"call", "setUserProperty"}, {"name", "cohort"}, {"value", "B"}}},
    {"CollectionSwitch", [](IFirebase& fb) { fb.SetAnalyticsCollectionEnabled(true); },
     json{{"service", "firebase"}, {"call", "setAnalyticsCollectionEnabled"}, {"enabled", true}}},
};

class FirebaseCalls : public FirebaseTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(FirebaseCalls, TheLocalClientJournalsTheEntry) {
    GetParam().call(Services::Firebase());
    auto entries = Journal::Entries();
    // Exactly one entry per call; the assertion also guards the index below.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(Journal::Matches(entries[0], GetParam().expected)) << entries[0].dump();
    EXPECT_EQ(entries[0].size(), GetParam().expected.size()) << entries[0].dump();
}

TEST_P(FirebaseCalls, TheDoubleRecordsTheSameShapeAndJournalsNothing) {
    auto& fb = Services::Install<FirebaseDouble>();
    GetParam().call(Services::Firebase());
    ASSERT_EQ(fb.log.calls().size(), 1u);
    // Writing the record out and parsing it again gives a plain json object to compare, whichever
    // json type the log stores.
    EXPECT_TRUE(Journal::Matches(json::parse(fb.log.calls()[0].dump()), GetParam().expected));
    EXPECT_TRUE(Journal::Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, FirebaseCalls, ::testing::ValuesIn(kEvents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirebaseTest, ParametersAreStoredInTheOrderGiven) {
    // Opening the journal in the test's directory makes it write to a file, which is read back
    // below.
    ASSERT_TRUE(Journal::Open(dir_));
    Services::Firebase().LogEvent("ad_impression",
                                  {{"ad_platform", "AppLovin"}, {"currency", "USD"}, {"value", 2}});
    // Without the flush the entry might not have reached the file when it is read.
    Journal::Flush();
    auto stored = Journal::ReadFile(dir_ / Journal::kFileName);
    ASSERT_EQ(stored.size(), 1u);
    // Compared as text, because parsing into the default json type sorts the keys and would hide
    // their order. "service" ahead of "call" already shows that the stored line is not sorted.
    EXPECT_EQ(stored[0], R"({"service":"firebase","call":"logEvent","name":"ad_impression",)"
                         R"("parameters":{"ad_platform":"AppLovin","currency":"USD","value":2}})");
}

TEST_F(FirebaseTest, WithCollectionOffNothingLeavesTheDevice) {
    IFirebase& fb = Services::Firebase();
    fb.SetAnalyticsCollectionEnabled(false);
    fb.LogEvent("silent");
    fb.SetUserProperty("p", "v");
    // Collection comes back on without replaying what was dropped: "silent" stays lost and "heard"
    // is the one event counted below.
    fb.SetAnalyticsCollectionEnabled(true);
    fb.LogEvent("heard");
    EXPECT_EQ(Journal::Count({{"call", "logEvent"}}), 1u);
    EXPECT_TRUE(Journal::Find({{"name", "heard"}}));
    // The switch itself is journaled both times, including the call that turns collection off.
    EXPECT_EQ(Journal::Count({{"call", "setAnalyticsCollectionEnabled"}}), 2u);
}

TEST_F(FirebaseTest, TheDoubleHoldsChecksUntilTheTestAnswersAndKeepsParameterKinds) {
    auto& fb = Services::Install<FirebaseDouble>();
    fb.holdDependencyChecks = true;
    // Starts at a value the test never answers with. Finding it unchanged after five frames shows
    // that the check is really held.
    DependencyStatus seen = DependencyStatus::Available;
    Services::Firebase().CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [&](const DependencyStatus& s) { seen = s; });
    Frames(5);
    EXPECT_EQ(fb.heldDependencyChecks(), 1u);
    EXPECT_EQ(seen, DependencyStatus::Available);
    // Runs the continuation inside this call, so no frame is needed before looking at seen.
    fb.CompleteDependencyChecks(DependencyStatus::UnavailableUpdating);
    EXPECT_EQ(seen, DependencyStatus::UnavailableUpdating);
    // Holding the answer does not hide the question: the call is recorded once.
    EXPECT_EQ(fb.log.Count({{"call", "checkAndFixDependencies"}}), 1u);

    fb.LogEvent("e", {{"a", "x"}, {"b", 3}, {"c", 0.5}});
    ASSERT_EQ(fb.parameters.size(), 1u);
    const auto& p = fb.parameters[0];
    ASSERT_EQ(p.size(), 3u);
    // std::get throws when the variant holds another type, so these lines check the kind as well
    // as the value: 3 stays an integer and 0.5 a double.
    EXPECT_EQ(std::get<std::string>(p[0].value), "x");
    EXPECT_EQ(std::get<int64_t>(p[1].value), 3);
    EXPECT_EQ(std::get<double>(p[2].value), 0.5);
}

TEST_F(FirebaseTest, TheDoubleUnheldAnswersItsScriptInTheNextFrame) {
    auto& fb = Services::Install<FirebaseDouble>();
    fb.dependencyAnswer = DependencyStatus::UnavailablePermission;
    auto task = Services::Firebase().CheckAndFixDependenciesAsync();
    // Without the hold, the double keeps the local client's timing: nothing is known before the
    // next frame.
    EXPECT_FALSE(task.IsCompleted());
    Frame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), DependencyStatus::UnavailablePermission);
}

}  // namespace
}  // namespace quill::test
