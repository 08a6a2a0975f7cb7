/*
 * Follows local notifications from a comma-separated table to the platform's schedule. The first
 * part parses table text into rows grouped by category and checks how far a faulty text gets. The
 * second part starts the shipped manager object, which registers a channel and a remote default
 * and asks for a fetch; when the fetch answers and the switch reads "1", one row per category is
 * drawn and scheduled. A fake remote holds the fetch callbacks until a test runs them, so Start
 * has to come before any use of them. Results are read from the local notification center and the
 * journal.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ConsentRig.h"
#include "engine/scene/ContentLoader.h"
#include "kit/analytics/VornixNotifs.h"
#include "kit/analytics/VornixNotifsManager.h"
#include "services/notifications/NotificationCenterCalls.h"
#include "services/notifications/NotificationCenterLocal.h"

namespace quill::test {
namespace {

using nlohmann::json;
using std::chrono::system_clock;

// ---- the table ----

struct TableCase {
    const char* name;
    std::string text;
    json rows;                        // category -> ids, in table order
    std::vector<std::string> errors;  // parts of the error; empty: none
};
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

// A line ends with CR LF or a lone CR. A lone LF is no line end, so the LF text is one line whose
// seventh field is "x", a line feed and "2", and it fails at the category. Fields past the seventh
// are ignored, so a comma in the body is not caught by the field count: "one, two" pushes " two"
// into the hours, where it fails as a number. An empty line in the middle counts as one field.
// Numbers may have blanks around them and one sign, and 4294967296 is 2 to the 32nd, too big for
// an id.
const TableCase kTables[] = {
    {"CrLfLines",
     "1,A,a,0,0,10,x\r\n2,B,b,0,1,0,y\r\n3,C,c,1,0,0,x",
     {{"x", {1, 3}}, {"y", {2}}},
     {}},
    {"CrLines", "1,A,a,0,0,10,x\r2,B,b,0,1,0,y\r3,C,c,1,0,0,x", {{"x", {1, 3}}, {"y", {2}}}, {}},
    {"LineEndsAfterTheLastLine",
     "1,A,a,0,0,10,x\r\n2,B,b,0,1,0,y\r\n",
     {{"x", {1}}, {"y", {2}}},
     {}},
    {"Empty", "", json::object(), {}},
    {"BlanksAndSignsAroundNumbers", "+7 , A,a, 2 ,-1,0,x", {{"x", {7}}}, {}},
    {"ExtraFieldsAreLeftOut", "1,A,a,0,0,1,x,unused", {{"x", {1}}}, {}},
    {"ShortLineEndsTheParse",
     "1,A,a,0,0,10,x\r\n2,B,b,0,0\r\n3,C,c,1,0,0,x",
     {{"x", {1}}},
     {"notifications.csv, line 2", "5 fields, expected 7"}},
    {"EmptyLineInTheMiddle",
     "1,A,a,0,0,10,x\r\n\r\n3,C,c,1,0,0,x",
     {{"x", {1}}},
     {"line 2", "1 field, expected 7"}},
    {"WordForHours",
     "1,A,a,0,0,10,x\r\n2,B,b,soon,0,0,y",
     {{"x", {1}}},
     {"line 2, field \"hours\"", "\"soon\" is not a whole number"}},
    {"CommaInTheBodySplitsIt",
     "1,A,one, two,0,0,1,x",
     json::object(),
     {"line 1, field \"hours\"", "\" two\" is not a whole number"}},
    {"IdOutsideThirtyTwoBits", "4294967296,A,a,0,0,1,x", json::object(), {"line 1, field \"id\""}},
    {"SignsTwice", "1,A,a,0,+-1,1,x", json::object(), {"line 1, field \"minutes\""}},
    {"LineFeedsAlone",
     "1,A,a,0,0,10,x\n2,B,b,0,1,0,y",
     json::object(),
     {"line 1, field \"category\"", "line feed"}},
};

class NotificationTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(NotificationTable, RowsBeforeTheFirstBadLineAreKept) {
    // ParseTable fills the caller's table as it goes and throws at the first bad line. The table
    // is declared outside the try block so that the rows read before the throw can be checked.
    VornixNotifsManager::Table table;
    std::string error;
    try {
        VornixNotifsManager::ParseTable(GetParam().text, "tables/notifications.csv", table);
    } catch (const ContentError& e) {
        error = e.what();
    }
    // Starting from an object rather than null matters for an empty table: null would not equal
    // the empty object the rows expect.
    json rows = json::object();
    for (const auto& [category, list] : table)
        for (const NotificationVX& n : list) {
            EXPECT_EQ(n.category, category);
            rows[category].push_back(n.id);
        }
    EXPECT_EQ(rows, GetParam().rows);
    // An unexpected error and a missing one both fail here. The loop below then looks for each
    // expected part, such as the line number and the field name.
    EXPECT_EQ(error.empty(), GetParam().errors.empty()) << error;
    for (const std::string& part : GetParam().errors)
        EXPECT_NE(error.find(part), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Table, NotificationTable, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NotificationTableFields, TextsAreTakenAsTheyAreButTheBodyLosesItsQuotes) {
    VornixNotifsManager::Table table;
    // The quotes stay in the title and are dropped from the body. The three different numbers
    // would expose hours, minutes and seconds read in the wrong order.
    VornixNotifsManager::ParseTable("9,\"Boss\" calls,He said \"now\",1,2,3,c", "t.csv", table);
    ASSERT_EQ(table["c"].size(), 1u);
    const NotificationVX& n = table["c"][0];
    EXPECT_EQ(n.id, 9);
    EXPECT_EQ(n.title, "\"Boss\" calls");
    EXPECT_EQ(n.body, "He said now");
    EXPECT_EQ(n.hours, 1);
    EXPECT_EQ(n.minutes, 2);
    EXPECT_EQ(n.seconds, 3);
}

TEST(NotificationTableFields, TheShippedTableParsesIntoItsCategories) {
    const auto file = ShippedContent() / "tables" / "notifications.csv";
    const std::string text = ReadText(file);
    ASSERT_FALSE(text.empty()) << file;
    // The parser does not take a lone line feed as a line end, so a checkout that rewrote the line
    // ends would break the parse below.
    EXPECT_NE(text.find("\r\n"), std::string::npos) << "CR LF line ends survive the checkout";
    VornixNotifsManager::Table table;
    ASSERT_NO_THROW(VornixNotifsManager::ParseTable(text, file.string(), table));
    ASSERT_GE(table.size(), 2u);
    // At least two rows in each category leave the draw something to choose from.
    for (const auto& [category, list] : table) EXPECT_GE(list.size(), 2u) << category;
}

// ---- scheduling ----

// The remote configuration as the manager sees it, answered by the test.
struct FakeRemote {
    std::map<std::string, int> defaults;
    // Callbacks are kept rather than run, so a test decides when the fetch answers and can check
    // the state before and after.
    std::vector<std::function<void()>> fetches;
    // Read when the manager asks for it, so a test may still change it after Start, as long as it
    // does so before running the fetch callback.
    std::string value = "1";

    VornixNotifsManager::RemoteConfig Plug() {
        // The three functions hold a pointer to this object, so it must outlive the plugging. The
        // rig's TearDown plugs in an empty configuration before the fixture, and this member with
        // it, is destroyed.
        return {[this](const std::string& k, int v) { defaults[k] = v; },
                [this](std::function<void()> cb) { fetches.push_back(std::move(cb)); },
                [this](const std::string& k) { return k == "SendNotification" ? value : ""; }};
    }
};

// Two categories of three; ids 1-3 are "comeback", 11-13 "daily".
const char* kTwoCategories =
    "1,Come back,Trucks wait,1,0,0,comeback\r\n"
    "2,Come back 2,Cars wait,2,0,0,comeback\r\n"
    "3,Come back 3,Roads wait,3,0,0,comeback\r\n"
    "11,Daily,New cargo,24,0,0,daily\r\n"
    "12,Daily 2,New coins,24,30,0,daily\r\n"
    "13,Daily 3,New lift,25,0,15,daily\r\n";

class NotificationScheduling : public ConsentRig {
protected:
    void SetUp() override {
        // The rig creates the content folder, so the table can be written only after it. The flag
        // below is static and would otherwise keep its value from an earlier test.
        ConsentRig::SetUp();
        content_->Write("tables/notifications.csv", kTwoCategories);
        VornixNotifsManager::isOnAGO = false;
    }
    NotificationCenterLocal& center() {
        // The cast is not checked at run time. It depends on the services handing out the local
        // notification center.
        return static_cast<NotificationCenterLocal&>(Services::Notifications());
    }
    // Places the shipped object with the fake remote plugged in and lets it start.
    VornixNotifsManager* Start() {
        // The remote has to be plugged in before the frame in which the manager starts, because
        // starting already registers the default and asks for the fetch.
        VornixNotifsManager::SetRemoteConfig(remote_.Plug());
        GameObject* go = Place("Kit/VornixNotifs");
        Frame();
        return go->GetComponent<VornixNotifsManager>();
    }
    // Cuts to whole seconds. A delay in whole seconds shifts the cut value by exactly that delay,
    // so fire times can be compared without fractions getting in the way.
    static int64_t Seconds(system_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    }
    FakeRemote remote_;
};

TEST_F(NotificationScheduling, StartingRegistersTheChannelAndTheDefaultAndFetches) {
    VornixNotifsManager* m = Start();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(VornixNotifsManager::isOnAGO);
    EXPECT_EQ(VornixNotifsManager::notifsCsvFileStatic, "tables/notifications.csv");
    // The map is compared whole, so any further default registered at start would fail here as
    // well.
    EXPECT_EQ(remote_.defaults, (std::map<std::string, int>{{"SendNotification", 1}}));
    EXPECT_EQ(remote_.fetches.size(), 1u);
    EXPECT_EQ(Count(LogLevel::Info, "Initialize Notification"), 1u);
    EXPECT_EQ(Journal::Count({{"service", "notifications"},
                              {"call", "registerChannel"},
                              {"id", "channel_id"},
                              {"name", "Default Channel"},
                              {"description", "Generic notifications"},
                              {"importance", 3}}),
              1u);
    EXPECT_TRUE(center().scheduled().empty()) << "nothing before the fetch answers";
}

struct SwitchCase {
    const char* name;
    const char* value;
    bool schedules;
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class NotificationSwitch : public NotificationScheduling,
                           public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(NotificationSwitch, OnePerCategoryReplacesEarlierOnesOnlyWhenTheSwitchReadsOne) {
    // Starting writes to the journal, and so may the old notification that follows. The journal is
    // cleared after both so that the entries below come from the fetch callback alone.
    Start();
    // Left by an earlier run.
    VornixNotifs::CreateTimeIntervalNotifs("old", "old", "channel_id", 99, 5, 0, 0);
    Journal::Clear();
    remote_.value = GetParam().value;
    // The fire time is computed somewhere inside the callback. Times taken on both sides of it
    // give a window that holds however slow the run is.
    const auto before = system_clock::now();
    remote_.fetches.at(0)();
    const auto after = system_clock::now();

    // With the switch off the callback must do nothing at all. The journal stays empty, so there
    // is not even a cancelAll, and notification 99 from before is still scheduled.
    if (!GetParam().schedules) {
        EXPECT_TRUE(Journal::Entries().empty());
        ASSERT_EQ(center().scheduled().size(), 1u);
        EXPECT_EQ(center().scheduled()[0].id, 99);
        return;
    }
    auto entries = Journal::Entries();
    // One channel registration, one cancelAll and a schedule call for each of the two categories.
    // The cancel has to come before the schedule calls, or it would remove the new notifications
    // too.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0]["call"], "registerChannel");
    EXPECT_EQ(entries[1]["call"], "cancelAll");
    // The draw is random, so the test cannot know which rows were taken. It parses the same text
    // again and finds each row by the id that was scheduled.
    VornixNotifsManager::Table table;
    VornixNotifsManager::ParseTable(kTwoCategories, "t", table);
    std::map<std::string, int> perCategory;
    ASSERT_EQ(center().scheduled().size(), 2u);
    for (const ScheduledNotification& s : center().scheduled()) {
        SCOPED_TRACE(s.id);
        EXPECT_EQ(s.channel, "channel_id");
        const NotificationVX* row = nullptr;
        for (const auto& [category, list] : table)
            for (const NotificationVX& n : list)
                if (n.id == s.id) row = &n, ++perCategory[category];
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(s.notification.title, row->title);
        EXPECT_EQ(s.notification.text, row->body);
        // Row 12 gives 24 * 3600 + 30 * 60 = 88200 seconds, and row 13 gives 25 * 3600 + 15 =
        // 90015.
        const int64_t delay = row->hours * 3600 + row->minutes * 60 + row->seconds;
        EXPECT_GE(Seconds(s.notification.fireTime), Seconds(before) + delay);
        EXPECT_LE(Seconds(s.notification.fireTime), Seconds(after) + delay);
        // The explicit id shows that the table's own id was passed on. The fire time in the
        // journal must also be the one the center holds.
        EXPECT_EQ(Journal::Count(
                      {{"call", "schedule"},
                       {"id", s.id},
                       {"explicitId", true},
                       {"fireTime", NotificationCenterCalls::UtcText(s.notification.fireTime)}}),
                  1u);
    }
    // Two notifications alone would not be enough: two from the same category would give a count
    // of 2 there and fail here.
    EXPECT_EQ(perCategory, (std::map<std::string, int>{{"comeback", 1}, {"daily", 1}}));
}

// The switch is compared as text, so "1.0" and "True" leave it off just as "0" and an empty answer
// do.
const SwitchCase kSwitches[] = {
    {"One", "1", true},      {"Zero", "0", false}, {"OnePointZero", "1.0", false},
    {"True", "True", false}, {"Empty", "", false},
};

INSTANTIATE_TEST_SUITE_P(Table, NotificationSwitch, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationScheduling, TheDrawCoversEveryRowOfACategoryOverManyStarts) {
    VornixNotifsManager* m = Start();
    remote_.fetches.at(0)();
    std::map<int, int> seen;
    // With an even draw from three rows, the chance that a given row is missed 60 times is
    // (2/3)^60, about 3 in 100 billion. The rig also seeds the random generator with a fixed
    // number.
    for (int run = 0; run < 60; ++run) {
        m->SendAbtestNotification();
        for (const ScheduledNotification& s : center().scheduled()) ++seen[s.id];
        ASSERT_EQ(center().scheduled().size(), 2u) << "earlier ones are cancelled first";
    }
    for (int id : {1, 2, 3, 11, 12, 13}) EXPECT_GT(seen[id], 0) << id;
}

TEST_F(NotificationScheduling, ABadTableSchedulesNothingAndSaysWhere) {
    content_->Write("tables/notifications.csv",
                    "1,Come back,Trucks wait,1,0,0,comeback\r\n2,Oops,Body,1,later,0,comeback\r\n");
    VornixNotifsManager* m = Start();
    // Starting registers the channel, so the journal is cleared before the callback. The count of
    // 0 below then shows that a bad table stops the run before the channel call and before
    // anything is cancelled.
    Journal::Clear();
    remote_.fetches.at(0)();
    EXPECT_TRUE(center().scheduled().empty());
    EXPECT_EQ(Journal::Count({{"service", "notifications"}}), 0u);
    EXPECT_EQ(
        Count(LogLevel::Error,
              "VornixNotifsManager on 'VornixNotifs(Clone)': content/tables/notifications.csv, "
              "line 2, field \"minutes\": \"later\" is not a whole number"),
        1u);
    // The good first row stays in the manager's list although nothing was scheduled from it, so a
    // filled list does not mean the table was read to its end.
    ASSERT_EQ(m->listNotif["comeback"].size(), 1u) << "the row before stays";
}

TEST_F(NotificationScheduling, AMissingTableNamesTheField) {
    VornixNotifsManager* m = Start();
    // Changing the field after the start still takes effect, because the table is read when the
    // fetch answers.
    m->notifsCsvFile = "tables/none.csv";
    remote_.fetches.at(0)();
    EXPECT_EQ(
        Count(LogLevel::Error, "field \"notifsCsvFile\": cannot read content/tables/none.csv"), 1u);
    EXPECT_TRUE(center().scheduled().empty());
}

TEST_F(NotificationScheduling, TheNotificationThatOpenedTheAppIsReported) {
    // The intent is set before the object starts, so it is already there whenever the manager
    // looks for it.
    center().launchIntent =
        NotificationIntent{12, "channel_id", {"Daily 2", "New coins", system_clock::now()}};
    Start();
    remote_.fetches.at(0)();
    EXPECT_EQ(Count(LogLevel::Info, "Last Received Notification: 12"), 1u);
    EXPECT_EQ(Count(LogLevel::Info,
                    "\n - Notification received: \n - .Channel ID: channel_id\n - "
                    ".Title: Daily 2\n - .Text: New coins"),
              1u);
    // The id travels as the value of the design event, after the semicolon.
    EXPECT_EQ(TrackedDesign("NotificationOpenAppWith;12"), 1u);
}

TEST_F(NotificationScheduling, WithoutARemoteConfigTheDefaultAnswersAFrameLater) {
    // Start is not used here, so the fake is never plugged in and the manager finds the empty
    // configuration from the rig. The first frame warns and schedules nothing; the second
    // schedules one notification for each category, as a switch reading "1" would.
    GameObject* go = Place("Kit/VornixNotifs");
    Frame();
    EXPECT_EQ(Count(LogLevel::Warning, "no remote configuration is plugged in"), 1u);
    EXPECT_TRUE(center().scheduled().empty()) << "never inside Start";
    Frame();
    EXPECT_EQ(center().scheduled().size(), 2u);
    ASSERT_NE(go->GetComponent<VornixNotifsManager>(), nullptr);
}

TEST_F(NotificationScheduling, TimeIntervalsAddHoursThenMinutesThenSeconds) {
    VornixNotifs::SetDefaultChannel();
    struct Row {
        int hours, minutes, seconds;
    };
    // Minutes and seconds may go past 59 and are simply added up: 90 minutes and 90 seconds make
    // 5400 + 90 = 5490 seconds.
    for (const Row& r : {Row{0, 0, 10}, Row{1, 30, 0}, Row{24, 0, 5}, Row{0, 90, 90}}) {
        const int64_t delay = r.hours * 3600 + r.minutes * 60 + r.seconds;
        SCOPED_TRACE(delay);
        const auto before = system_clock::now();
        // No id is passed here, so the call returns the one it was given. The new notification is
        // the last in the list, since those from earlier rows are not removed.
        const int id = VornixNotifs::CreateTimeIntervalNotifs("t", "x", "channel_id", r.hours,
                                                              r.minutes, r.seconds);
        const auto after = system_clock::now();
        ASSERT_GT(id, 0) << "the platform picked it";
        const ScheduledNotification& s = center().scheduled().back();
        EXPECT_EQ(s.id, id);
        EXPECT_GE(Seconds(s.notification.fireTime), Seconds(before) + delay);
        EXPECT_LE(Seconds(s.notification.fireTime), Seconds(after) + delay);
    }
    // One call for each of the four rows, all marked as having no explicit id, unlike those the
    // manager schedules from its table.
    EXPECT_EQ(Journal::Count({{"call", "schedule"}, {"explicitId", false}}), 4u);
    VornixNotifs::RemoveAllNotifs();
    EXPECT_TRUE(center().scheduled().empty());
}

}  // namespace
}  // namespace quill::test
