// The launch bookkeeping across simulated days: session count, day counts, retention events.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "RevenueRig.h"

namespace quill::test {
namespace {

struct Launch {
    // Times must be given as distances from the first launch, not from the previous row. A launch
    // at 1.6 after one at 0.5 is 1.1 days later, so daysSinceLast is 1.
    double day;  // days after the first launch (fractions are times of day)
    int nbSession;
    int daysSinceFirst;
    int daysSinceLast;
    std::vector<std::string> retention;  // retention tokens this launch sends
};
struct Journey {
    const char* name;
    std::vector<Launch> launches;  // the first one is the first launch, day 0
};
void PrintTo(const Journey& j, std::ostream* os) {
    *os << j.name;
}

class LaunchJourneys : public RevenueFixture, public ::testing::WithParamInterface<Journey> {};

// Replays a journey in one store, so each launch builds on what the one before it saved. After the
// last launch, the retention keys left in the store are compared with the tokens actually sent.
TEST_P(LaunchJourneys, KeepCountsAndSendEachRetentionEventOnce) {
    std::map<int, int> sentDays;  // day number -> times sent
    for (const Launch& l : GetParam().launches) {
        SCOPED_TRACE("launch on day " + std::to_string(l.day));
        now = DaysAfterFirst(l.day);
        // Without this, tokens from earlier launches of the journey would still be in the log and
        // would be compared with this launch's list.
        adjust->log.Clear();
        VornixAdjustMaxEvent* c = LaunchAdjust();

        // The default of -1 separates a missing key from a stored 0, which is a valid count here.
        EXPECT_EQ(PlayerPrefs::GetInt("nbSession", -1), l.nbSession);
        EXPECT_EQ(c->nbSessionToday, l.nbSession);
        EXPECT_EQ(c->daysSinceFirstConnection, l.daysSinceFirst);
        EXPECT_EQ(c->daysSinceLastConnection, l.daysSinceLast);
        EXPECT_EQ(TrackedTokens(), l.retention);
        // The first date must stay the same through the whole journey, while the last date moves
        // to the current launch each time.
        EXPECT_EQ(PlayerPrefs::GetString("dateFirstCo"), LaunchDates::Format(kFirstLaunch));
        EXPECT_EQ(PlayerPrefs::GetString("dateLastCo"), LaunchDates::Format(now));
        EXPECT_EQ(PlayerPrefs::GetInt("sessionLenght", -1), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("playtime", -1), 0);
        // Takes the day from the last character of the token, so "ret3" counts for day 3. This
        // works only while the days have a single digit.
        for (const std::string& token : l.retention) ++sentDays[token.back() - '0'];
    }
    for (int n : {1, 3, 5, 7}) {
        const std::string key = "AdjustTokenRet" + std::to_string(n);
        EXPECT_LE(sentDays[n], 1) << key;
        // The key must exist exactly when the event was sent. A skipped day leaves no key, as in
        // the journey that goes from 2.5 to 4.1 and passes over day 3.
        EXPECT_EQ(PlayerPrefs::HasKey(key), sentDays[n] == 1) << key;
        if (sentDays[n] == 1) {
            EXPECT_EQ(PlayerPrefs::GetInt(key), n) << key;
        }
    }
}

// Two distances are at work: retention follows whole days since the first launch, the session
// count whole days since the last one. From 0.5 to 1.2 only 0.7 days pass, so the count goes on to
// 2 although day one is reached and "ret1" is sent. From 2.5 back to 1.2 the gap of -1.3 truncates
// to -1, which also resets the count.
const Journey kJourneys[] = {
    {"FirstLaunchOnly", {{0, 0, 0, 0, {}}}},
    {"SameDayLaunchesCountUp", {{0, 0, 0, 0, {}}, {0.2, 1, 0, 0, {}}, {0.9, 2, 0, 0, {}}}},
    {"NextDaySendsDayOneOnceAndStartsCountingAgain",
     {{0, 0, 0, 0, {}},
      {0.5, 1, 0, 0, {}},
      {1.6, 0, 1, 1, {"ret1"}},
      {1.7, 1, 1, 0, {}},
      {1.9, 2, 1, 0, {}}}},
    {"LessThanADaySinceTheLastLaunchKeepsCountingAcrossDayOne",
     {{0, 0, 0, 0, {}}, {0.5, 1, 0, 0, {}}, {1.2, 2, 1, 0, {"ret1"}}}},
    {"DailyLaunchesSendDaysOneThreeFiveSeven",
     {{0, 0, 0, 0, {}},
      {1, 0, 1, 1, {"ret1"}},
      {2, 0, 2, 1, {}},
      {3, 0, 3, 1, {"ret3"}},
      {4, 0, 4, 1, {}},
      {5, 0, 5, 1, {"ret5"}},
      {6, 0, 6, 1, {}},
      {7, 0, 7, 1, {"ret7"}},
      {8, 0, 8, 1, {}}}},
    {"DayThreeRunsFromThreeToJustBeforeFour",
     {{0, 0, 0, 0, {}}, {3.0, 0, 3, 3, {"ret3"}}, {3.99, 1, 3, 0, {}}, {4.0, 2, 4, 0, {}}}},
    {"SkippedDayThreeIsNeverSent",
     {{0, 0, 0, 0, {}}, {2.5, 0, 2, 2, {}}, {4.1, 0, 4, 1, {}}, {5.2, 0, 5, 1, {"ret5"}}}},
    {"FiveAndSevenAfterLongGaps",
     {{0, 0, 0, 0, {}}, {5.5, 0, 5, 5, {"ret5"}}, {7.3, 0, 7, 1, {"ret7"}}, {7.8, 1, 7, 0, {}}}},
    {"GapOfSeveralDaysResetsTheSessionCount",
     {{0, 0, 0, 0, {}},
      {0.1, 1, 0, 0, {}},
      {0.2, 2, 0, 0, {}},
      {0.3, 3, 0, 0, {}},
      {4.5, 0, 4, 4, {}},
      {4.6, 1, 4, 0, {}}}},
    {"JustUnderADayApartKeepsCounting", {{0, 0, 0, 0, {}}, {0.99, 1, 0, 0, {}}}},
    {"ClockSetBackADayResetsTheSessionCount",
     {{0, 0, 0, 0, {}}, {2.5, 0, 2, 2, {}}, {1.2, 0, 1, -1, {"ret1"}}}},
};
INSTANTIATE_TEST_SUITE_P(Days, LaunchJourneys, ::testing::ValuesIn(kJourneys),
                         [](const auto& info) { return std::string(info.param.name); });

class LaunchKeys : public RevenueFixture {};

TEST_F(LaunchKeys, FirstLaunchWritesBothDatesAndTheZeroCounters) {
    LaunchAdjust();
    for (const char* key : {"dateFirstCo", "dateLastCo"})
        EXPECT_EQ(PlayerPrefs::GetString(key), "2024-03-25T09:30:00Z") << key;
    for (const char* key : {"playtime", "nbSession", "sessionLenght"}) {
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0) << key;
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("nbRV")) << "only reset when present";
    // The first launch is day 0, for which no retention event exists, so Adjust receives nothing
    // at all.
    EXPECT_TRUE(adjust->log.calls().empty());
}

TEST_F(LaunchKeys, PlaytimeIsOnlyWrittenAtTheFirstLaunch) {
    LaunchAdjust();
    // An arbitrary non-zero value shows whether a later launch writes the key again; a rewrite
    // would bring it back to 0.
    PlayerPrefs::SetInt("playtime", 42);
    now = DaysAfterFirst(0.5);
    LaunchAdjust();
    EXPECT_EQ(PlayerPrefs::GetInt("playtime"), 42);
}

TEST_F(LaunchKeys, RewardedCountAndSessionLengthStartFromZeroAtEachLaunch) {
    LaunchAdjust();
    // Here the key exists before the launch, so it is reset to 0, whereas a first launch without
    // it does not create it.
    PlayerPrefs::SetInt("nbRV", 7);
    PlayerPrefs::SetInt("sessionLenght", 300);
    now = DaysAfterFirst(0.5);
    LaunchAdjust();
    EXPECT_EQ(PlayerPrefs::GetInt("nbRV", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("sessionLenght", -1), 0);
}

TEST_F(LaunchKeys, RetentionKeyAlreadyPresentSendsNothing) {
    LaunchAdjust();
    // The stored key alone marks day 3 as done. The launch at 3.2 falls within that day and would
    // otherwise send "ret3".
    PlayerPrefs::SetInt("AdjustTokenRet3", 3);
    now = DaysAfterFirst(3.2);
    LaunchAdjust();
    EXPECT_TRUE(TrackedTokens().empty());
}

}  // namespace
}  // namespace quill::test
