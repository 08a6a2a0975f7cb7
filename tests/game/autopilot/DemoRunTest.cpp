/*
 * Plays the whole game headless under its autopilot and checks the text lines the run leaves
 * behind, so the tests depend on the exact wording of those lines. Each test hands mission counts
 * to Play, which installs a DemoRun, lets a Runner run to its end and returns the exit status
 * together with the run object. The Parse overloads turn a line back into numbers, and the tests
 * check these against each other: rewards must add up to the balances, mission times to the total.
 * The state involved is process-wide, so the fixture saves or resets it around every test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/runner/RunOptions.h"
#include "engine/runner/RunSettings.h"
#include "engine/runner/Runner.h"
#include "engine/runner/ScenarioHooks.h"
#include "game/autopilot/DemoRun.h"
#include "game/session/GameManager.h"

namespace quill {
namespace {

// The --autopilot run from a fresh install through the menu, kept to the first missions.
class DemoRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ScenarioHooks::Get();
        GameManager::Instance() = GameManager();  // each run is a fresh app run
    }
    void TearDown() override {
        GameManager::Instance() = GameManager();
        DemoRun::Install();  // the full run again, as the game binary has it
        // Written after Install, so the hooks saved in SetUp are what remains, whatever the calls
        // before it did to them.
        ScenarioHooks::Get() = saved_;
        RunSettings::Clear();
    }

    // The run comes back through the reference because its lines are read after the Runner has
    // been destroyed; the shared pointer keeps it alive until then.
    int Play(DemoRun::Options options, std::shared_ptr<DemoRun>& run) {
        run = DemoRun::Install(options);
        RunOptions o;
        o.headless = true;
        o.quiet = true;
        o.autopilot = true;
        Runner runner(o);
        return runner.Run();
    }

    ScenarioHooks saved_;
};

struct Progress {
    char mode[16] = {};
    int level = 0, mission = 0, reward = 0, balance = 0;
    double game = 0, real = 0;
};

// True only if all eight values were read. A change in the wording before the balance stops the
// scan early and lowers the count, while text after the balance is not looked at. The widths 15
// and 63 leave room for the closing zero in the buffers of 16 and 64.
bool Parse(const std::string& line, Progress& p) {
    char type[64] = {};
    return std::sscanf(line.c_str(),
                       "demo: %15s level %d (mission %d, %63[^)]) won in %lf s of game time, %lf "
                       "s real, reward %d, balance %d",
                       p.mode, &p.level, &p.mission, type, &p.game, &p.real, &p.reward,
                       &p.balance) == 8;
}

TEST_F(DemoRunTest, WinsTheFirstTwoSportsLevelsFromTheMenuAndSumsThemUp) {
    std::shared_ptr<DemoRun> run;
    ASSERT_EQ(Play({.missions = 2, .older = 0}, run), kExitOk);
    // One line for each of the two missions, then the summary.
    ASSERT_EQ(run->lines().size(), 3u);
    // A fresh install starts with 100 coins; every win pays its reward on top.
    int balance = 100;
    double game = 0;
    for (int i = 0; i < 2; ++i) {
        Progress p;
        ASSERT_TRUE(Parse(run->lines()[i], p)) << run->lines()[i];
        EXPECT_STREQ(p.mode, "Sports");
        EXPECT_EQ(p.level, i + 1);
        EXPECT_EQ(p.mission, i);
        EXPECT_GT(p.reward, 0);
        EXPECT_GT(p.game, 0);
        balance += p.reward;
        // Checked against a sum kept here, so a reward paid twice or not at all shows at once:
        // with rewards of 200 and 300 the lines must say 300 and 600.
        EXPECT_EQ(p.balance, balance) << run->lines()[i];
        game += p.game;
    }
    char summary[64];
    std::snprintf(summary, sizeof summary, "demo: 2 missions won, %.1f s of game time, ", game);
    EXPECT_EQ(run->lines()[2].rfind(summary, 0), 0u) << run->lines()[2];
    EXPECT_NE(run->lines()[2].find("balance " + std::to_string(balance)), std::string::npos);
}

struct OlderProgress {
    int mission = 0, reward = 0, balance = 0;
    char what[64] = {};
    double game = 0, real = 0;
};

bool Parse(const std::string& line, OlderProgress& p) {
    return std::sscanf(line.c_str(),
                       "demo: SampleScene mission %d (%63[^)]) won in %lf s of game time, %lf s "
                       "real, reward %d, balance %d",
                       &p.mission, p.what, &p.game, &p.real, &p.reward, &p.balance) == 6;
}

// The older trailer missions alone: the menu's test button opens SampleScene, where a car
// mission and a trailer mission follow each other behind the mission-complete dialog.
TEST_F(DemoRunTest, WinsTheOlderMissionsFromTheMenusTestButton) {
    std::shared_ptr<DemoRun> run;
    ASSERT_EQ(Play({.missions = 0, .older = 2}, run), kExitOk);
    ASSERT_EQ(run->lines().size(), 3u);
    int balance = 100;
    double game = 0;
    for (int i = 0; i < 2; ++i) {
        OlderProgress p;
        ASSERT_TRUE(Parse(run->lines()[i], p)) << run->lines()[i];
        EXPECT_EQ(p.mission, i);
        // rfind with position 0 is a prefix test. The two kinds alternate, mission 0 being the car
        // one and mission 1 the trailer one.
        EXPECT_EQ(std::string(p.what).rfind(i % 2 ? "trailer delivery" : "car unloading", 0), 0u)
            << p.what;
        EXPECT_GT(p.reward, 0);
        EXPECT_GT(p.game, 0);
        balance += p.reward;
        EXPECT_EQ(p.balance, balance) << run->lines()[i];
        game += p.game;
    }
    // The total is summed before rounding.
    double total = 0;
    int left = 0;
    // The zero before "restarts" is literal text, so a run with a restart stops the scan before
    // the balance and gives 1 instead of 2. The real time is read past with %*f and not counted.
    ASSERT_EQ(std::sscanf(run->lines()[2].c_str(),
                          "demo: 2 older missions won, %lf s of game time, %*f s real, 0 "
                          "restarts, balance %d",
                          &total, &left),
              2)
        << run->lines()[2];
    EXPECT_NEAR(total, game, 0.11);
    EXPECT_EQ(left, balance);
}

TEST_F(DemoRunTest, AMissionNotWonInTimeFailsTheRunWithTheAutopilotsStatus) {
    struct Case {
        DemoRun::Options options;
        const char* line;  // how the failure line starts
    };
    // 120 frames are too few to win either first mission, so both kinds of run must give up there
    // and report the mission they were in.
    const Case cases[] = {
        {{.missions = 2, .older = 0, .missionFrames = 120},
         "demo: Sports level 1 (mission 0) not won: "},
        {{.missions = 0, .older = 2, .missionFrames = 120},
         "demo: SampleScene mission 0 (car unloading, 2 cars to the lot) not won: "},
    };
    for (const Case& c : cases) {
        std::shared_ptr<DemoRun> run;
        ASSERT_EQ(Play(c.options, run), kExitFailed) << c.line;
        EXPECT_EQ(run->won(), 0);
        // Stops the test before back(), which is undefined on an empty list.
        ASSERT_FALSE(run->lines().empty());
        const std::string& last = run->lines().back();
        EXPECT_EQ(last.rfind(c.line, 0), 0u) << last;
        EXPECT_NE(last.find("autopilot ran out of time ("), std::string::npos) << last;
    }
}

}  // namespace
}  // namespace quill
