#include "coreScene.h"

namespace quill::test::core {
namespace {

// A running scene whose first mission has shown its objective (its own budget started the
// countdown); each test then sets the clock as the dialogs would.
class CoreCountdown : public CoreScene {
protected:
    void SetUp() override {
        CoreScene::SetUp();
        AddMission({});
        StartScene();
        RunFor(3.5);
        ASSERT_TRUE(controller->isTimeStart) << "the mission's objective starts the countdown";
    }

    // What the timer showed, one entry per change, from SetTime until time over (or `limit`
    // seconds), and the whole seconds of game clock that took.
    struct Run {
        std::vector<std::string> shown;
        int secondsToTimeOver = -1;
        std::string warnedAt;  // the display when the text turned red
    };
    Run Count(int min, int sec, double limit = 200) {
        Run run;
        controller->SetTime(min, sec);
        const int started = NGameController::GameClock();
        const double until = Time::time + limit;
        while (Time::time < until) {
            World::Get().Tick(kFrame);
            if (timeOverDialog->activeSelf()) {
                run.secondsToTimeOver = NGameController::GameClock() - started;
                break;
            }
            if (run.shown.empty() || run.shown.back() != timerText->text)
                run.shown.push_back(timerText->text);
            if (run.warnedAt.empty() && timerText->color.g < 0.5f) run.warnedAt = timerText->text;
        }
        return run;
    }
};

struct CountdownCase {
    const char* name;
    int min, sec;
    const char* first;  // the display on the first frame
    int seconds;        // whole seconds until time over
    bool warns;         // reaches 00:10 and warns there
};
void PrintTo(const CountdownCase& c, std::ostream* os) {
    *os << c.name;
}

class CoreCountdownTable : public CoreCountdown,
                           public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CoreCountdownTable, CountsWholeSecondsWithFiftyNineSecondMinutes) {
    const CountdownCase& c = GetParam();
    Run run = Count(c.min, c.sec);
    ASSERT_FALSE(run.shown.empty());
    EXPECT_EQ(run.shown.front(), c.first);
    EXPECT_EQ(run.shown.back(), "00:01") << "the last second shown before time over";
    EXPECT_EQ(run.secondsToTimeOver, c.seconds);
    // One display per second of game clock: no second is skipped or shown twice.
    EXPECT_EQ(int(run.shown.size()), c.seconds);
    for (const std::string& s : run.shown) {
        ASSERT_EQ(s.size(), 5u) << s;
        EXPECT_NE(s.substr(3), "00") << "a display ending in :00 while minutes remain";
    }
    EXPECT_EQ(run.warnedAt, c.warns ? "00:10" : "");
    EXPECT_FALSE(controller->isTimeStart);
    EXPECT_FALSE(beep->isPlaying()) << "time over stops the beep";
}

INSTANTIATE_TEST_SUITE_P(
    Budgets, CoreCountdownTable,
    ::testing::Values(CountdownCase{"FiveSeconds", 0, 5, "00:05", 5, false},
                      CountdownCase{"OneMinuteRollsOverAtOnce", 1, 0, "00:59", 59, true},
                      CountdownCase{"RewardedRestart", 2, 10, "02:10", 10 + 59 + 59, true},
                      CountdownCase{"TwelveSeconds", 0, 12, "00:12", 12, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct WarningCase {
    const char* name;
    bool won;
};
void PrintTo(const WarningCase& c, std::ostream* os) {
    *os << c.name;
}

class CoreTenSecondWarning : public CoreCountdown,
                             public ::testing::WithParamInterface<WarningCase> {};

TEST_P(CoreTenSecondWarning, RedBlinkAndBeepUnlessWon) {
    const bool won = GetParam().won;
    controller->winFlag = won;
    controller->SetTime(0, 13);
    ASSERT_TRUE(RunUntil([&] { return timerText->text == "00:11"; }, 5));
    EXPECT_EQ(timerText->color, Color::white());
    EXPECT_FALSE(Tween::IsTweening(timerText));
    ASSERT_TRUE(RunUntil([&] { return timerText->text == "00:10"; }, 2));
    EXPECT_EQ(timerText->color.r, 1.0f);
    EXPECT_EQ(timerText->color.g, 0.0f);
    EXPECT_EQ(timerText->color.b, 0.0f);
    EXPECT_TRUE(Tween::IsTweening(timerText)) << "the text blinks in both cases";
    EXPECT_EQ(beep->isPlaying(), !won);

    // Past zero: a won mission's countdown stays running and silent, a running one is over.
    RunFor(12);
    EXPECT_EQ(timeOverDialog->activeSelf(), !won);
    EXPECT_EQ(controller->isTimeStart, won);
    EXPECT_FALSE(beep->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Flags, CoreTenSecondWarning,
                         ::testing::Values(WarningCase{"Running", false}, WarningCase{"Won", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreCountdown, RewardedRestartComesBackWhiteAndKeepsTheBlink) {
    Run first = Count(0, 11);
    ASSERT_EQ(first.warnedAt, "00:10");
    ASSERT_EQ(first.secondsToTimeOver, 11);
    timeOverDialog->SetActive(false);  // what the dialog does after the rewarded video

    controller->SetTime(2, 10);
    EXPECT_EQ(timerText->color, Color::white());
    EXPECT_TRUE(controller->isTimeStart);
    EXPECT_TRUE(Tween::IsTweening(timerText)) << "SetTime leaves a running blink alone";
    Frames(1);
    EXPECT_EQ(timerText->text, "02:10");
}

using CoreCountdownStart = CoreScene;

TEST_F(CoreCountdownStart, WaitsThreeSecondsForTheObjective) {
    AddMission({.minutes = 1, .seconds = 20});
    StartScene();
    RunFor(2.9);
    EXPECT_FALSE(controller->isTimeStart);
    EXPECT_EQ(timerText->text, "");
    RunFor(0.2);
    EXPECT_TRUE(controller->isTimeStart);
    EXPECT_EQ(controller->minutes, 1);
    Frames(1);
    EXPECT_EQ(timerText->text, "01:20");
}

}  // namespace
}  // namespace quill::test::core
