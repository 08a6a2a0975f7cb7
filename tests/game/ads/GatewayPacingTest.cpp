// The gateway's pacing counter: scaled game time against the interval, at the time scales the
// game runs at (play 1, failure dialogs 0.001, the pause dialog 0.0001).
#include <optional>

#include "GameAdsTest.h"
#include "engine/scene/ApplicationState.h"
#include "kit/analytics/NumberText.h"

namespace quill::test {
namespace {

struct PacingCase {
    const char* name;
    float timeScale;
    float interval;
    double realSeconds;  // after the last interstitial opened
};
void PrintTo(const PacingCase& c, std::ostream* os) {
    *os << c.name;
}

// GameAdsTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Pacing : public GameAdsTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(Pacing, TheCounterRunsOnScaledTimeAndTheIntervalDecides) {
    const PacingCase& c = GetParam();
    // The interval goes in through the callback, which runs while the gateway object is still
    // inactive, because the counter takes its starting value from it.
    ConfigManager* gateway = MakeGateway([&](ConfigManager& g) { g.TimeToShowInter = c.interval; });
    Ready(mainId());
    gateway->ShowInterstitial();  // the first one after start-up passes at once
    ASSERT_EQ(service->Count(Call("ShowInterstitial", mainId())), 1u);
    Displayed(mainId());
    // No frame has run since the ad was reported as displayed, so the counter can be compared with
    // 0 exactly.
    ASSERT_EQ(gateway->Count, 0);

    Time::timeScale = c.timeScale;
    RealSeconds(c.realSeconds);
    // Rounds to whole frames just as RealSeconds does, so the expected time covers exactly the
    // frames that were ticked: 10 s is 600 frames.
    const int frames = int(c.realSeconds / kFrame + 0.5);
    const double step = kFrame * c.timeScale;
    const double elapsed = frames * step;
    const bool due = elapsed >= c.interval;
    if (due) {
        EXPECT_GE(gateway->Count, c.interval);
        // The last step may overshoot by up to one scaled frame, so 31 s of play against 30 must
        // leave the counter just past 30, not at 31.
        EXPECT_LT(gateway->Count, c.interval + step + 1e-6) << "the counter stops at the interval";
    } else {
        // The tolerance shrinks with the value: about 0.01 at 10 s but 0.00006 at 0.06, so a
        // counter that stays at 0 under a dialog's time scale still fails.
        EXPECT_NEAR(gateway->Count, elapsed, elapsed * 1e-3 + 1e-7);
    }

    // Drops the lines of the first request, so that indexes 0 and 1 below are the first two of
    // this one.
    lines.clear();
    gateway->ShowInterstitial();
    // The service's count includes the opening request, hence 2 when this one passes and 1 when it
    // is held back.
    EXPECT_EQ(service->Count(Call("ShowInterstitial", mainId())), due ? 2u : 1u);
    EXPECT_EQ(lines.at(0), "Count " + NumberText::Float(gateway->Count) + " timeto " +
                               NumberText::Float(c.interval));
    // This line reports the interval's decision, not the load state: the unit was made ready in
    // the False cases too.
    EXPECT_EQ(lines.at(1), std::string("is inter Ad Ready ") + (due ? "True" : "False"));
}

// 60 real seconds are 3600 frames, which add 0.06 at scale 0.001 and 0.006 at 0.0001. That is far
// below 30 but past 0.05 and 0.005, so the same wait is tested on both sides of the decision.
INSTANTIATE_TEST_SUITE_P(
    TimeScales, Pacing,
    ::testing::Values(PacingCase{"play_10s_of_30", 1, 30, 10},
                      PacingCase{"play_31s_of_30", 1, 30, 31},
                      PacingCase{"failure_dialog_60s_of_30", 0.001f, 30, 60},
                      PacingCase{"pause_dialog_60s_of_30", 0.0001f, 30, 60},
                      PacingCase{"failure_dialog_60s_of_0_05", 0.001f, 0.05f, 60},
                      PacingCase{"pause_dialog_60s_of_0_005", 0.0001f, 0.005f, 60},
                      PacingCase{"no_interval", 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
    const char* name;
    float sceneInterval;
    // Empty leaves the scene's interval untouched, while 0 is written over it.
    std::optional<float> remoteInterval;  // written as the kit's fetch does, after creation
    double realSeconds;                   // of play before the first request
    bool shown;
};
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstRequest : public GameAdsTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FirstRequest, StartsFromTheInspectorInterval) {
    const StartCase& c = GetParam();
    ConfigManager* gateway =
        MakeGateway([&](ConfigManager& g) { g.TimeToShowInter = c.sceneInterval; });
    EXPECT_EQ(gateway->Count, c.sceneInterval);
    // Raising the interval now leaves the counter where it started: scene 30 with remote 60 holds
    // 30 of 60 and is refused.
    if (c.remoteInterval) gateway->TimeToShowInter = *c.remoteInterval;
    RealSeconds(c.realSeconds);
    Ready(mainId());
    gateway->ShowInterstitial();
    EXPECT_EQ(service->Count(Call("ShowInterstitial", mainId())), c.shown ? 1u : 0u);
    // No displayed event is sent in this test, so after a request that passed the gateway must
    // still answer true.
    EXPECT_EQ(gateway->ShowInter(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, FirstRequest,
    ::testing::Values(StartCase{"both_30_shows_at_once", 30, 30.0f, 0, true},
                      StartCase{"remote_default_0_shows", 0, 0.0f, 0, true},
                      StartCase{"no_fetch_yet_shows", 0, std::nullopt, 0, true},
                      StartCase{"scene_0_remote_30_waits", 0, 30.0f, 0, false},
                      StartCase{"scene_0_remote_30_after_29s", 0, 30.0f, 29, false},
                      StartCase{"scene_0_remote_30_after_31s", 0, 30.0f, 31, true},
                      StartCase{"remote_raised_above_scene", 30, 60.0f, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the gateway's own focus handler; the next test reaches the same result through the
// engine's application state. GoToNextLevel comes first to bring the counter down from its
// starting 30.
TEST_F(GameAdsTest, TheCounterWaitsWhileTheAppIsInTheBackground) {
    ConfigManager* gateway = MakeGateway([](ConfigManager& g) { g.TimeToShowInter = 30; });
    gateway->GoToNextLevel("success", "", 0);
    gateway->OnApplicationFocus(false);
    RealSeconds(10);
    EXPECT_EQ(gateway->Count, 0);
    gateway->OnApplicationFocus(true);
    RealSeconds(10);
    EXPECT_NEAR(gateway->Count, 10, 1e-2);
}

// Background, cover and lost focus are each undone before the next begins, so a stop has a single
// cause. Time spent stopped is not caught up: the counter goes 0, 5, 5, 5, 10.
TEST_F(GameAdsTest, TheEngineStopsTheCounterInTheBackgroundAndUnderAFullScreenAd) {
    ConfigManager* gateway = MakeGateway([](ConfigManager& g) { g.TimeToShowInter = 30; });
    gateway->GoToNextLevel("success", "", 0);
    ApplicationState::SetInBackground(true);
    RealSeconds(5);
    EXPECT_EQ(gateway->Count, 0);
    ApplicationState::SetInBackground(false);
    RealSeconds(5);
    EXPECT_NEAR(gateway->Count, 5, 1e-2);
    ApplicationState::SetCovered(true);  // an ad from another placement holds the screen
    RealSeconds(5);
    EXPECT_NEAR(gateway->Count, 5, 1e-2);
    ApplicationState::SetCovered(false);
    ApplicationState::SetWindowFocus(false);
    RealSeconds(5);
    EXPECT_NEAR(gateway->Count, 5, 1e-2);
    ApplicationState::SetWindowFocus(true);
    RealSeconds(5);
    EXPECT_NEAR(gateway->Count, 10, 1e-2);
}

// The static ad's opening restarts the interval for the regular one as well, so the regular
// request is refused although its unit is ready.
TEST_F(GameAdsTest, RegularAndStaticInterstitialsShareOneCounter) {
    ConfigManager* gateway = MakeGateway([](ConfigManager& g) { g.TimeToShowInter = 30; });
    Ready(mainId());
    Ready(staticId());
    gateway->ShowStaticInterstitial();
    service->interstitial.displayed.Invoke(staticId(), Info(staticId()));
    gateway->ShowInterstitial();
    // Without a unit id the text matches show calls for both units; the one call is the static
    // ad's.
    EXPECT_EQ(service->Count("ShowInterstitial("), 1u);
    EXPECT_TRUE(Logged("is inter Ad Ready False"));
    RealSeconds(31);
    gateway->ShowInterstitial();
    EXPECT_EQ(service->Count(Call("ShowInterstitial", mainId())), 1u);
}

// EarnReward holds interstitials back without an ad having opened; Init lifts that with no frame
// run in between.
TEST_F(GameAdsTest, InitPutsTheCounterBackAtTheInterval) {
    ConfigManager* gateway = MakeGateway([](ConfigManager& g) { g.TimeToShowInter = 30; });
    gateway->EarnReward();
    EXPECT_FALSE(gateway->ShowInter());
    gateway->Init();
    EXPECT_EQ(gateway->Count, 30);
    EXPECT_TRUE(gateway->ShowInter());
}

}  // namespace
}  // namespace quill::test
