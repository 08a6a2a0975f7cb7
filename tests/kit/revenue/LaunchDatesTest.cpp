// The stored form of launch dates, the older culture texts it still reads, and what a launch
// does with a date it cannot read.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "RevenueRig.h"

namespace quill::test {
namespace {

// Builds the moment in UTC from calendar parts. The parts are not checked, so callers must pass a
// date that exists.
LaunchClock::TimePoint At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s);
}

// ---- the stored form ----

struct StoredCase {
    LaunchClock::TimePoint at;
    const char* text;
};
void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.text;
}
class StoredForm : public ::testing::TestWithParam<StoredCase> {};

// Checks both directions separately against the fixed text, so a matching mistake in writing and
// reading cannot cancel itself out.
TEST_P(StoredForm, WritesAndReadsBack) {
    EXPECT_EQ(LaunchDates::Format(GetParam().at), GetParam().text);
    EXPECT_EQ(LaunchDates::ParseStored(GetParam().text), GetParam().at);
}
INSTANTIATE_TEST_SUITE_P(
    Dates, StoredForm,
    ::testing::Values(StoredCase{At(2024, 3, 25, 9, 30, 0), "2024-03-25T09:30:00Z"},
                      StoredCase{At(2024, 2, 29, 23, 59, 59), "2024-02-29T23:59:59Z"},
                      StoredCase{At(1999, 12, 31, 0, 0, 1), "1999-12-31T00:00:01Z"},
                      StoredCase{At(2031, 1, 1, 12, 5, 9), "2031-01-01T12:05:09Z"}));

class NotStoredForm : public ::testing::TestWithParam<const char*> {};
TEST_P(NotStoredForm, IsRefused) {
    EXPECT_EQ(LaunchDates::ParseStored(GetParam()), std::nullopt);
}
// Most texts are a near miss of the valid form: no Z or a small one, a month of one digit, a space
// at either end or in place of the T. The others have the right shape but name a day or time that
// does not exist, such as 29 February 2023, which was no leap year.
INSTANTIATE_TEST_SUITE_P(Texts, NotStoredForm,
                         ::testing::Values("", "2024-03-25T09:30:00", "2024-03-25T09:30:00z",
                                           "2024-3-25T09:30:00Z", " 2024-03-25T09:30:00Z",
                                           "2024-03-25T09:30:00Z ", "2024-02-30T09:30:00Z",
                                           "2023-02-29T09:30:00Z", "2024-03-25T24:00:00Z",
                                           "2024-03-25T09:60:00Z", "2024-03-25 09:30:00Z",
                                           "3/25/2024 9:30:00 AM"));

// ---- texts older builds wrote ----

struct LegacyCase {
    const char* text;
    // Subtracted from the local time to reach UTC: 14:03:05 at 60 minutes is stored as 13:03:05,
    // and at -240 as 18:03:05.
    int offsetMinutes;                  // the device's offset from UTC
    std::optional<const char*> stored;  // the same moment in the stored form; nullopt: unread
};
// Only zero and positive offsets need a plus sign added, as a negative number prints its own
// minus.
void PrintTo(const LegacyCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" at UTC" << (c.offsetMinutes >= 0 ? "+" : "") << c.offsetMinutes
        << "min";
}
class LegacyText : public ::testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyText, IsReadOnlyWhenItMeansOneDate) {
    const auto read = LaunchDates::ParseLegacy(GetParam().text, minutes(GetParam().offsetMinutes));
    // Rows without a stored form must be refused outright. Returning here also keeps the code
    // below from reading an empty optional.
    if (!GetParam().stored) {
        EXPECT_EQ(read, std::nullopt);
        return;
    }
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(LaunchDates::Format(*read), *GetParam().stored);
}
// A number above 12 settles which part is the day, so 25/03 is read, while 3/5 with slashes fits
// two dates and is refused. Dots settle it too: 05.03 is 5 March. 3/3 gives the same date either
// way. On the 12-hour clock 12 AM becomes hour 0 and 12 PM stays 12, and 13 PM is refused. Missing
// seconds count as 0, a missing time is refused.
INSTANTIATE_TEST_SUITE_P(
    Cultures, LegacyText,
    ::testing::Values(
        // en-US and the invariant culture: month first.
        LegacyCase{"3/25/2024 2:03:05 PM", 0, "2024-03-25T14:03:05Z"},
        LegacyCase{"3/25/2024 2:03:05 PM", -240, "2024-03-25T18:03:05Z"},
        LegacyCase{"12/31/2023 12:00:00 AM", 0, "2023-12-31T00:00:00Z"},
        LegacyCase{"12/31/2023 12:30:00 PM", 0, "2023-12-31T12:30:00Z"},
        LegacyCase{"03/25/2024 14:03:05", 0, "2024-03-25T14:03:05Z"},
        // en-GB, fr-FR, es-ES: day first; de-DE, ru-RU: dots, always day first.
        LegacyCase{"25/03/2024 14:03:05", 60, "2024-03-25T13:03:05Z"},
        LegacyCase{"25.03.2024 14:03:05", 60, "2024-03-25T13:03:05Z"},
        LegacyCase{"05.03.2024 9:03:05", 180, "2024-03-05T06:03:05Z"},
        LegacyCase{"25-03-2024 14:03", 0, "2024-03-25T14:03:00Z"},
        // Year first: sv-SE, ja-JP, and the sortable local form.
        LegacyCase{"2024-03-05 14:03:05", 0, "2024-03-05T14:03:05Z"},
        LegacyCase{"2024/3/5 14:03:05", 540, "2024-03-05T05:03:05Z"},
        LegacyCase{"2024-03-05T14:03:05", 0, "2024-03-05T14:03:05Z"},
        // Two-digit year, same numbers for day and month.
        LegacyCase{"3/3/24 1:00:00 a.m.", 0, "2024-03-03T01:00:00Z"},
        // Day and month not settled by the numbers: no guess.
        LegacyCase{"3/5/2024 2:03:05 PM", 0, std::nullopt},
        LegacyCase{"05/03/2024 14:03:05", 0, std::nullopt},
        // Not a date of any known form.
        LegacyCase{"", 0, std::nullopt}, LegacyCase{"garbage", 0, std::nullopt},
        LegacyCase{"31/31/2024 10:00:00", 0, std::nullopt},
        LegacyCase{"2/30/2024 10:00:00", 0, std::nullopt},
        LegacyCase{"3/25/2024 13:00:00 PM", 0, std::nullopt},
        LegacyCase{"3/25/2024", 0, std::nullopt},
        LegacyCase{"3/25/2024 2:03:05 午後", 0, std::nullopt},
        LegacyCase{"2024. 03. 25. 14:03:05", 0, std::nullopt}));

// ---- whole days ----

struct DaysCase {
    int64_t secondsApart;
    int days;
};
class WholeDays : public ::testing::TestWithParam<DaysCase> {};
TEST_P(WholeDays, TruncateTowardZero) {
    EXPECT_EQ(LaunchDates::WholeDays(kFirstLaunch, kFirstLaunch + seconds(GetParam().secondsApart)),
              GetParam().days);
}
// The negative spans tell truncation from rounding down: one second short of a day back gives 0,
// not -1, and two days and a second back gives -2, not -3.
INSTANTIATE_TEST_SUITE_P(Spans, WholeDays,
                         ::testing::Values(DaysCase{0, 0}, DaysCase{86399, 0}, DaysCase{86400, 1},
                                           DaysCase{3 * 86400 + 86399, 3}, DaysCase{7 * 86400, 7},
                                           DaysCase{-86399, 0}, DaysCase{-86400, -1},
                                           DaysCase{-2 * 86400 - 1, -2}));

// ---- a launch that finds a date it cannot read ----

struct Recovery {
    const char* name;
    // A function rather than plain data, because the table is built before any test runs and the
    // store must be filled after the fixture's set-up.
    std::function<void()> store;  // what the store holds before the launch
    double day;                   // the launch, days after the first launch
    int offsetMinutes;
    const char* dateFirstCo;  // the stored form afterwards
    int daysSinceFirst;
    int daysSinceLast;
    int nbSession;
    std::vector<std::string> retention;
    std::vector<std::string> unreadKeys;  // keys a warning names
};
void PrintTo(const Recovery& r, std::ostream* os) {
    *os << r.name;
}
class UnreadableDates : public RevenueFixture, public ::testing::WithParamInterface<Recovery> {};

// Fills the store, launches once, checks how each unreadable date was replaced, then launches
// again to show that the repaired store reads without warnings.
TEST_P(UnreadableDates, CountAsAbsentForThatDateAndTheLaunchGoesOn) {
    const Recovery& r = GetParam();
    r.store();
    now = DaysAfterFirst(r.day);
    // Installs the clock again to give it the row's offset. The function reads the fixture's
    // current time at each call, so moving that time forward later in the test needs no second
    // call.
    LaunchClock::Set([this] { return now; }, minutes(r.offsetMinutes));
    VornixAdjustMaxEvent* c = LaunchAdjust();

    EXPECT_EQ(PlayerPrefs::GetString("dateFirstCo"), r.dateFirstCo);
    EXPECT_EQ(PlayerPrefs::GetString("dateLastCo"), LaunchDates::Format(now));
    EXPECT_EQ(c->daysSinceFirstConnection, r.daysSinceFirst);
    EXPECT_EQ(c->daysSinceLastConnection, r.daysSinceLast);
    EXPECT_EQ(PlayerPrefs::GetInt("nbSession", -1), r.nbSession);
    EXPECT_EQ(TrackedTokens(), r.retention);
    // This key is written only at a first launch, so its absence shows that a store with
    // unreadable dates is not mistaken for a new installation.
    EXPECT_FALSE(PlayerPrefs::HasKey("playtime")) << "not a first launch";
    EXPECT_EQ(PlayerPrefs::GetInt("sessionLenght", -1), 0);
    const std::vector<std::string> ours = OwnWarnings();
    // Equal numbers, together with each expected key being named below, leave no room for a
    // warning about a date that was readable.
    EXPECT_EQ(ours.size(), r.unreadKeys.size());
    for (const std::string& key : r.unreadKeys) {
        bool named = false;
        // The search includes the quotation marks, so a key has to appear whole. One matching
        // warning is enough, in whatever order they came.
        for (const std::string& w : ours) named |= w.find('"' + key + '"') != std::string::npos;
        EXPECT_TRUE(named) << key;
    }
    // The rest of the launch ran: revenue is forwarded.
    EXPECT_TRUE(VornixAdjustMaxEvent::subscribed);
    service->banner.revenuePaid.Invoke("banner-1", {"banner-1", "banner", "net", "", 0.01});
    EXPECT_EQ(adjust->log.Of("trackAdRevenue").size(), 1u);

    // The next launch reads what this one stored, with no warning.
    warnings.clear();
    // One hour later is a new launch on a new date, yet the first date must stay as the recovery
    // left it.
    now += hours(1);
    LaunchAdjust();
    EXPECT_TRUE(OwnWarnings().empty());
    EXPECT_EQ(PlayerPrefs::GetString("dateFirstCo"), r.dateFirstCo);
}

const char* kNowIso = "2024-03-28T15:30:00Z";  // kFirstLaunch + 3.25 days

const Recovery kRecoveries[] = {
    {"UnreadableFirstDateCountsFromThisLaunch",
     [] {
         PlayerPrefs::SetString("dateFirstCo", "garbage");
         // The last launch was 0.25 days ago, which is 0 whole days, so the stored count of 2 goes
         // to 3 while the first date restarts at this launch.
         PlayerPrefs::SetString("dateLastCo", LaunchDates::Format(DaysAfterFirst(3.0)));
         PlayerPrefs::SetInt("nbSession", 2);
     },
     3.25,
     0,
     kNowIso,
     0,
     0,
     3,
     {},
     {"dateFirstCo"}},
    {"UnreadableLastDateIsNoGap",
     [] {
         PlayerPrefs::SetString("dateFirstCo", LaunchDates::Format(kFirstLaunch));
         // With no readable last date the gap is taken as 0, so the count goes on from 2 to 3. The
         // first date is intact, which still gives day 3 and its event.
         PlayerPrefs::SetString("dateLastCo", "28 mars 2024");
         PlayerPrefs::SetInt("nbSession", 2);
     },
     3.25,
     0,
     "2024-03-25T09:30:00Z",
     3,
     0,
     3,
     {"ret3"},
     {"dateLastCo"}},
    {"BothUnreadable",
     [] {
         PlayerPrefs::SetString("dateFirstCo", "");
         PlayerPrefs::SetString("dateLastCo", "??");
         PlayerPrefs::SetInt("nbSession", 0);
     },
     3.25,
     0,
     kNowIso,
     0,
     0,
     1,
     {},
     {"dateFirstCo", "dateLastCo"}},
    {"DateStoredAsANumberIsUnreadable",
     [] {
         // The key exists but holds an integer, which is treated like an unreadable text. The last
         // date is fine and lies 2.25 days back, so the gap is 2 and the count is 0.
         PlayerPrefs::SetInt("dateFirstCo", 20240325);
         PlayerPrefs::SetString("dateLastCo", LaunchDates::Format(DaysAfterFirst(1.0)));
     },
     3.25,
     0,
     kNowIso,
     0,
     2,
     0,
     {},
     {"dateFirstCo"}},
    {"AmbiguousCultureTextIsUnreadable",
     [] {
         // No session count is stored in this row, and the result is 0. In the row above with a
         // stored 0 and the same gap, the result is 1.
         PlayerPrefs::SetString("dateFirstCo", "3/5/2024 9:30:00 AM");
         PlayerPrefs::SetString("dateLastCo", "3/5/2024 9:30:00 AM");
     },
     3.25,
     0,
     kNowIso,
     0,
     0,
     0,
     {},
     {"dateFirstCo", "dateLastCo"}},
    {"OlderUsTextIsReadAndStoredAgain",
     [] {
         // At UTC-4 these are 09:30 UTC on the 25th and the 27th. The launch at 15:30 on the 28th
         // is 1.25 days after the last one, so the gap is 1 and the count drops from 4 to 0.
         PlayerPrefs::SetString("dateFirstCo", "3/25/2024 5:30:00 AM");
         PlayerPrefs::SetString("dateLastCo", "3/27/2024 5:30:00 AM");
         PlayerPrefs::SetInt("nbSession", 4);
     },
     3.25,
     -240,
     "2024-03-25T09:30:00Z",
     3,
     1,
     0,
     {"ret3"},
     {}},
    {"OlderGermanTextIsReadAndStoredAgain",
     [] {
         PlayerPrefs::SetString("dateFirstCo", "25.03.2024 10:30:00");
         // At UTC+1 this is 13:00 UTC, two and a half hours before the launch, so the gap is 0 and
         // the count goes from 4 to 5.
         PlayerPrefs::SetString("dateLastCo", "28.03.2024 14:00:00");
         PlayerPrefs::SetInt("nbSession", 4);
     },
     3.25,
     60,
     "2024-03-25T09:30:00Z",
     3,
     0,
     5,
     {"ret3"},
     {}},
};
INSTANTIATE_TEST_SUITE_P(Store, UnreadableDates, ::testing::ValuesIn(kRecoveries),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
