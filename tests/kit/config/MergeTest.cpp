// The remote values after one or more launches, each fetching once: the cache file as a launch
// finds it, what the server answers, and what the game then reads, logs and reports.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ConfigTest.h"
#include "kit/analytics/Cache.h"
#include "kit/analytics/RemoteConfigHelpers.h"

namespace quill::test {
namespace {

using Json = nlohmann::ordered_json;

// The two dates lie on either side of the time these tests take as now. The time zone rows narrow
// it down: an end at 10:00-02:00 is 12:00Z and must still be valid, one at 10:00+02:00 is 08:00Z
// and must be over. So the rows hold only while now is between 08:00Z and 12:00Z on 2030-01-01.
constexpr const char* kValid = "2031-01-01T00:00:00Z";
constexpr const char* kExpired = "2029-06-01T00:00:00Z";
constexpr int kDown = 503;  // a launch whose fetch fails

// What the server is told to answer before one fetch. A launch that gives no status is answered
// with 200.
struct Launch {
    int status = 200;
    std::string answer;
};

// One row of the table. The expectations differ in strictness: `values` and `logs` name only what
// the row cares about, while `events` and `cachedEntries` must match in full and in order, so an
// extra entry there fails the row.
struct MergeCase {
    const char* name;
    std::string cacheBefore;  // "" = the launch finds no cache file
    std::vector<Launch> launches;
    std::map<std::string, Json> values;      // after the last launch
    std::vector<std::string> logs;           // lines the launches logged
    std::vector<std::string> events;         // the remote config's design events, in order
    std::vector<std::string> cachedEntries;  // members of the cache file after, in order
};

// gtest finds this by argument lookup, so it has to stay in the namespace of MergeCase. Without it
// a failing row would be printed as raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

// `params` is pasted in as JSON, without quotes, and nothing is escaped, so a name holding a quote
// would break the text. The entry carries the id, startTs, cohort, app_id and updateTime that the
// test later expects to be gone from the cache.
std::string AbTest(const std::string& name, int id, const std::string& endTs,
                   const std::string& params) {
    return R"({"type":"ABTEST","name":")" + name + R"(","id":)" + std::to_string(id) +
           R"(,"endTs":")" + endTs +
           R"(","startTs":"2029-01-01T00:00:00Z","cohort":"B","app_id":)"
           R"("com.quill.truckgame","updateTime":"2029-01-02T00:00:00Z","params":)" +
           params + "}";
}

// As with AbTest, `params` must already be a JSON object.
std::string Config(const std::string& name, const std::string& params) {
    return R"({"type":"CONFIG","name":")" + name + R"(","params":)" + params + "}";
}

// A cache file as a launch before this one left it.
std::string CacheOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    // The object starts with a member of its own, so each entry can be put after a comma with no
    // special case for the first: one entry A gives {"remoteVariables":{},"A":...}.
    std::string s = R"({"remoteVariables":{})";
    for (const auto& [name, entry] : entries) s += ",\"" + name + "\":" + entry;
    return s + "}";
}

// Expected once for each launch answered with 200, even when the body is not JSON. A launch
// answered with 503 adds none.
const char* kGot = "RemoteConfigResponseRecived";

// The rows fix who wins when sources disagree. A valid cached test beats whatever is offered: A
// with 45 stays when B offers 60, and also when A itself comes back with 99. An expired A is
// dropped with its values, so when B sets only ShowFirstInter, TimeToShowInter returns to its
// default 0. A test beats a configuration on the same switch: StaticInterTest is 0 in "switches"
// and 1 in B, and ends as 1, while the 30 for TimeToShowInter stays. Between two configurations
// the earlier one wins, 10 over 20.
const MergeCase kCases[] = {
    {"EmptyAnswerDropsTheValidCachedTestAndBringsBackTheDefaults",
     CacheOf({{"A", AbTest("A", 1, kValid, R"({"TimeToShowInter":45})")}}),
     {{200, "[]"}},
     {{"TimeToShowInter", 0.0}, {"ShowFirstInter", 1.0}},
     {"[Remote Config] Fetch OK"},
     {kGot},
     {}},
    {"OfferedBWhileAValidAIsCachedKeepsAAndWarns",
     CacheOf({{"A", AbTest("A", 1, kValid, R"({"TimeToShowInter":45})")}}),
     {{200, "[" + AbTest("B", 2, kValid, R"({"TimeToShowInter":60})") + "]"}},
     {{"TimeToShowInter", 45.0}},
     {"User already affected to a valid A/B Test : A"},
     {kGot, "MultipleCohortWarning"},
     {"A"}},
    {"TheSameTestAgainAppliesTheCachedVersionWithoutACohortEvent",
     CacheOf({{"A", R"({"type":"ABTEST","name":"A","endTs":")" + std::string(kValid) +
                        R"(","params":{"TimeToShowInter":45}})"}}),
     {{200, "[" + AbTest("A", 1, kValid, R"({"TimeToShowInter":99})") + "]"}},
     {{"TimeToShowInter", 45.0}},
     {"User already affected to a valid A/B Test : A"},
     {kGot},
     {"A"}},
    {"ExpiredTestMakesWayForTheNewOneWithItsCohortEvent",
     CacheOf({{"A", AbTest("A", 1, kExpired, R"({"TimeToShowInter":45})")}}),
     {{200, "[" + AbTest("B", 9, kValid, R"({"ShowFirstInter":0})") + "]"}},
     {{"TimeToShowInter", 0.0}, {"ShowFirstInter", 0.0}},
     {"Last A/B Test is expired", "Attribution changed with new A/B Test : B"},
     {kGot, "RemoteConfigCohort:9:B"},
     {"B"}},
    {"ExpiredTestAndNoNewOne",
     CacheOf({{"A", AbTest("A", 1, kExpired, R"({"TimeToShowInter":45})")}}),
     {{200, "[" + Config("switches", R"({"ShowAdOnExit":0})") + "]"}},
     {{"TimeToShowInter", 0.0}, {"ShowAdOnExit", 0.0}},
     {"Last A/B Test is expired", "Response doesn't contain any A/B Test"},
     {kGot},
     {"switches"}},
    {"ATestWithoutAnEndTimeCountsAsExpired",
     CacheOf({{"A", R"({"type":"ABTEST","name":"A","params":{"TimeToShowInter":45}})"}}),
     {{200, "[" + AbTest("B", 4, kValid, R"({"TimeToShowInter":5})") + "]"}},
     {{"TimeToShowInter", 5.0}},
     {"has no readable endTs", "Last A/B Test is expired"},
     {kGot, "RemoteConfigCohort:4:B"},
     {"B"}},
    {"FirstAssignmentAndAConfigurationTheTestOverrides",
     "",
     {{200, "[" + Config("switches", R"({"TimeToShowInter":30,"StaticInterTest":0})") + "," +
                AbTest("B", 3, kValid, R"({"StaticInterTest":1})") + "]"}},
     {{"TimeToShowInter", 30.0}, {"StaticInterTest", 1.0}},
     {"Attribution changed with new A/B Test : B"},
     {kGot, "RemoteConfigCohort:3:B"},
     {"switches", "B"}},
    {"UnregisteredParameterIsNeverAdded",
     "",
     {{200, "[" + Config("switches", R"({"NotASwitch":5,"ShowAdOnExit":0})") + "]"}},
     {{"ShowAdOnExit", 0.0}},
     {},
     {kGot},
     {"switches"}},
    {"TwoConfigurationsOnOneSwitchTheFirstInTheCacheWins",
     "",
     {{200, "[" + Config("first", R"({"TimeToShowInter":10})") + "," +
                Config("second", R"({"TimeToShowInter":20,"HideBanner":0})") + "]"}},
     {{"TimeToShowInter", 10.0}, {"HideBanner", 0.0}},
     {},
     {kGot},
     {"first", "second"}},
    {"SingleParameterForm",
     "",
     {{200, R"([{"type":"CONFIG","name":"one","param_name":"HideBanner","param_value":0}])"}},
     {{"HideBanner", 0.0}},
     {},
     {kGot},
     {"one"}},
    {"ValuesKeepTheKindTheyArriveIn",
     "",
     {{200, "[" +
                Config("kinds", R"({"ShowAdOnExit":true,"HideBanner":"1","TimeToShowInter":2.5,)"
                                R"("ShowNewRvButton":[1]})") +
                "]"}},
     {{"ShowAdOnExit", true},
      {"HideBanner", "1"},
      {"TimeToShowInter", 2.5},
      {"ShowNewRvButton", "[1]"}},
     {},
     {kGot},
     {"kinds"}},
    {"FetchFailureFallsBackToTheCache",
     CacheOf({{"switches", Config("switches", R"({"TimeToShowInter":30})")}}),
     {{kDown, ""}},
     {{"TimeToShowInter", 30.0}},
     {"[Remote Config] Fetch KO"},
     {},
     {"switches"}},
    {"FetchFailureWithoutACacheGivesTheDefaults",
     "",
     {{kDown, ""}},
     {{"TimeToShowInter", 0.0}, {"ShowSecondInter", 1.0}},
     {"[Remote Config] Fetch KO"},
     {},
     {}},
    {"AnAnswerThatIsNotJsonIsAFailureAndTheCacheIsKept",
     CacheOf({{"switches", Config("switches", R"({"TimeToShowInter":30})")}}),
     {{200, "<html>busy</html>"}},
     {{"TimeToShowInter", 30.0}},
     {"[Remote Config] Fetch KO", "answer not used"},
     {kGot},
     {"switches"}},
    {"CachedEntriesOutliveTheNextLaunch",
     "",
     {{200, "[" + Config("switches", R"({"TimeToShowInter":30})") + "]"}, {kDown, ""}},
     {{"TimeToShowInter", 30.0}},
     {"[Remote Config] Fetch OK", "[Remote Config] Fetch KO"},
     {kGot},
     {"switches"}},
    {"TheSameTestOverTwoLaunchesIsReportedOnce",
     "",
     {{200, "[" + AbTest("A", 1, kValid, R"({"TimeToShowInter":45})") + "]"},
      {200, "[" + AbTest("A", 1, kValid, R"({"TimeToShowInter":99})") + "]"}},
     {{"TimeToShowInter", 45.0}},
     {"Attribution changed with new A/B Test : A", "User already affected to a valid A/B Test : A"},
     {kGot, "RemoteConfigCohort:1:A", kGot},
     {"A"}},
    {"ATestEndingLaterTodayInAnotherTimeZoneIsStillValid",
     CacheOf({{"A", AbTest("A", 1, "2030-01-01T10:00:00-02:00", R"({"TimeToShowInter":45})")}}),
     {{200, "[" + AbTest("B", 2, kValid, R"({"TimeToShowInter":60})") + "]"}},
     {{"TimeToShowInter", 45.0}},
     {"User already affected to a valid A/B Test : A"},
     {kGot, "MultipleCohortWarning"},
     {"A"}},
    {"ATestThatEndedEarlierInAnotherTimeZoneIsExpired",
     CacheOf({{"A", AbTest("A", 1, "2030-01-01T10:00:00+02:00", R"({"TimeToShowInter":45})")}}),
     {{200, "[" + AbTest("B", 2, kValid, R"({"TimeToShowInter":60})") + "]"}},
     {{"TimeToShowInter", 60.0}},
     {"Last A/B Test is expired"},
     {kGot, "RemoteConfigCohort:2:B"},
     {"B"}},
    // Dates beyond what a nanosecond clock holds (before 1678, after 2262) still compare.
    {"ATestThatNeverEndsStaysValid",
     CacheOf({{"A", AbTest("A", 1, "9999-12-31T23:59:59Z", R"({"TimeToShowInter":45})")}}),
     {{200, "[" + AbTest("A", 1, "9999-12-31T23:59:59Z", R"({"TimeToShowInter":99})") + "]"}},
     {{"TimeToShowInter", 45.0}},
     {"User already affected to a valid A/B Test : A"},
     {kGot},
     {"A"}},
    {"ATestThatEndedCenturiesAgoIsExpired",
     CacheOf({{"A", AbTest("A", 1, "1600-01-01T00:00:00Z", R"({"TimeToShowInter":45})")}}),
     {{200, "[" + AbTest("B", 2, kValid, R"({"TimeToShowInter":60})") + "]"}},
     {{"TimeToShowInter", 60.0}},
     {"Last A/B Test is expired"},
     {kGot, "RemoteConfigCohort:2:B"},
     {"B"}},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time beside the one ConfigTest already has.
class Merge : public ConfigTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(Merge, LaunchesEndWithTheseValuesLogsEventsAndCache) {
    const MergeCase& c = GetParam();
    if (!c.cacheBefore.empty()) WriteCache(c.cacheBefore);
    // The launches share one cache file, so a later one starts from what the earlier one left: a
    // 200 that sets 30 followed by a 503 must still read 30.
    for (size_t i = 0; i < c.launches.size(); ++i) {
        SCOPED_TRACE("launch " + std::to_string(i + 1));
        NewRun();
        server_->Answer(c.launches[i].status, c.launches[i].answer);
        // A fatal check, because the values read below mean nothing if the fetch never reported
        // back.
        ASSERT_TRUE(Fetch()) << "the callback must run exactly once\n" << AllLogs();
    }
    // Json compares numbers by value, so 30.0 also matches an integer 30, but true, 1 and "1" are
    // three different values. The row about kinds relies on that.
    for (const auto& [key, value] : c.values)
        EXPECT_EQ(RemoteConfigHelpers::GetValueByKey(key), value) << key;
    // Ten is the number of registered switches, whatever the row sends. If NotASwitch were taken
    // in, the size would be 11. Registering another switch means changing this number.
    EXPECT_EQ(RemoteConfigHelpers::GetValuesDictionary().size(), 10u)
        << "only registered switches are ever held";
    // Only presence is checked: a line may be logged more than once, and neither the order nor
    // other lines matter.
    for (const std::string& line : c.logs) EXPECT_GE(Logged(line), 1u) << line << "\n" << AllLogs();
    // The "IDs" events are left out, and the rest is compared whole. That is how a repeated cohort
    // event shows up: the same test over two launches must give the response event,
    // RemoteConfigCohort:1:A and the response event again, with no second cohort.
    std::vector<std::string> events;
    for (const std::string& id : DesignEvents())
        if (id != "IDs") events.push_back(id);
    EXPECT_EQ(events, c.events);

    // Json is the ordered kind here, which keeps members as they stand in the file. The plain
    // nlohmann::json sorts its keys and would turn "switches", "B" into "B", "switches".
    const Json file = Json::parse(ReadCache());
    // This holds for failed fetches too: a first launch that gets a 503 and finds no cache must
    // still end with a usable cache that has no entries.
    ASSERT_TRUE(Cache::IsUsable(file)) << ReadCache();
    std::vector<std::string> cached;
    // The marker is a member of the file but not an entry, so the rows don't list it.
    for (auto it = file.begin(); it != file.end(); ++it)
        if (it.key() != Cache::kMarker) cached.push_back(it.key());
    EXPECT_EQ(cached, c.cachedEntries) << ReadCache();
    // A test kept from the old cache is checked as well as a new one: in the row where B is
    // offered, A was written with all five members and must have lost them. endTs is not among
    // them, since a cached test without it counts as expired at the next launch.
    for (const std::string& name : cached)
        for (const char* stripped : {"id", "startTs", "cohort", "app_id", "updateTime"})
            EXPECT_FALSE(file[name].contains(stripped))
                << name << " still holds " << stripped << " after a successful launch";
}

// The row name becomes the end of the test name in place of an index, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Merge, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
