/*
 * Drives a simulated ad network through loads, shows, banners, start-up and settings, and checks
 * both the events it raises and the journal entries it leaves. Time passes for a network when a
 * test calls Advance, or through the registry's frame hook once the network is installed, so
 * latencies are measured in simulated seconds and not by the wall clock. The usual path is to
 * build a network from Settings, attach Watch, make a call, step frames and compare log_ with the
 * expected event order. The scenario script, the installed network and the run settings are shared
 * across tests, so the fixture clears them before and after each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ServicesFixture.h"
#include "engine/core/Time.h"
#include "engine/runner/RunSettings.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/scene/ApplicationState.h"
#include "engine/scene/ContentLoader.h"
#include "services/gameanalytics/GameAnalyticsDouble.h"
#include "services/mediation/MediationService.h"
#include "services/mediation/SimulatedAdNetwork.h"

namespace quill::test {
namespace {

using json = nlohmann::json;
constexpr double kFrame = 1.0 / 60;

// Fixed values that the expectations below rely on: 0.1 s for start-up, 3 s between banner
// attempts and 0.25 per impression. 0.25 is exact in binary, so sums of it compare cleanly.
SimulatedAdNetworkSettings Settings(double latency = 0.5, double playTime = 2.0) {
    SimulatedAdNetworkSettings s;
    s.latency = latency;
    s.playTime = playTime;
    s.initLatency = 0.1;
    s.revenue = 0.25;
    s.bannerRetry = 3;
    return s;
}

class SimulatedAdNetworkTest : public ServicesFixture {
protected:
    // Clearing comes after the base SetUp and is repeated in TearDown, so a script or setting left
    // by one test cannot change the latency or fill of the next.
    void SetUp() override {
        ServicesFixture::SetUp();
        SimulatedAdNetwork::ClearScript();
        MediationService::Reset();
        RunSettings::Clear();
    }
    void TearDown() override {
        MediationService::Reset();
        SimulatedAdNetwork::ClearScript();
        RunSettings::Clear();
        ServicesFixture::TearDown();
    }

    // Every event of the four served formats, as "<event> <ad unit id>".
    void Watch(SimulatedAdNetwork& n) {
        // The handlers capture the fixture and write to its log_, so a watched network must not
        // raise events after the fixture is gone. Calling Watch twice on one network would log
        // each event twice.
        auto add = [this](MediationAdEvents& ev) {
            ev.loaded.Add([this](const std::string& id, const MediationAdInfo&) {
                log_.push_back("loaded " + id);
            });
            ev.loadFailed.Add([this](const std::string& id, const MediationErrorInfo&) {
                log_.push_back("loadFailed " + id);
            });
            ev.displayed.Add([this](const std::string& id, const MediationAdInfo&) {
                log_.push_back("displayed " + id);
            });
            // The error code is logged too, because the tests tell a show without a loaded ad
            // (-24) from one refused while another ad is up (-23).
            ev.displayFailed.Add(
                [this](const std::string& id, const MediationErrorInfo& e, const MediationAdInfo&) {
                    log_.push_back("displayFailed " + id + " " + std::to_string(e.code));
                });
            ev.hidden.Add([this](const std::string& id, const MediationAdInfo&) {
                log_.push_back("hidden " + id);
            });
            ev.clicked.Add([this](const std::string& id, const MediationAdInfo&) {
                log_.push_back("clicked " + id);
            });
            // Logs the format next to the id and adds up the amounts, so a test can check both the
            // number of impressions and their total.
            ev.revenuePaid.Add([this](const std::string& id, const MediationAdInfo& info) {
                log_.push_back("revenue " + id + " " + info.format);
                revenue_ += info.revenue;
            });
            ev.rewardReceived.Add(
                [this](const std::string& id, const MediationReward&, const MediationAdInfo&) {
                    log_.push_back("reward " + id);
                });
        };
        add(n.interstitial);
        add(n.rewarded);
        add(n.banner);
        add(n.mrec);
    }

    // Advances in frames until `done` holds; the seconds it took (fails after `limit`).
    static double RunUntil(SimulatedAdNetwork& n, const std::function<bool()>& done,
                           double limit = 60) {
        // `done` is tested before the first step, so a condition that already holds gives 0.
        // Otherwise the result is a whole number of frames and can overshoot the true moment by up
        // to one, which is why callers allow kFrame of slack.
        double t = 0;
        while (!done()) {
            if (t > limit) {
                // ADD_FAILURE marks the test as failed without returning, which an ASSERT could
                // not do here because this function returns a value. The break then ends the loop.
                ADD_FAILURE() << "not done after " << limit << " s";
                break;
            }
            n.Advance(kFrame);
            t += kFrame;
        }
        return t;
    }

    // Entries this network journaled, of one call ("load", "show", ...).
    static std::vector<json> Journaled(const std::string& call) {
        // value() with a default keeps entries that lack one of the fields from throwing; they
        // just do not match.
        std::vector<json> out;
        for (const auto& e : Journal::Entries())
            if (e.value("service", "") == "mediation" && e.value("call", "") == call)
                out.push_back(e);
        return out;
    }

    std::vector<std::string> log_;
    double revenue_ = 0;
};

// ---- latency ----

class LoadLatency : public SimulatedAdNetworkTest, public ::testing::WithParamInterface<double> {};

TEST_P(LoadLatency, LoadsCompleteAfterTheLatencyNeverInsideTheCall) {
    const double latency = GetParam();
    SimulatedAdNetwork n(Settings(latency));
    Watch(n);
    n.LoadInterstitial("inter-1");
    EXPECT_FALSE(n.IsInterstitialReady("inter-1"));
    EXPECT_TRUE(log_.empty());
    const double took = RunUntil(n, [&] { return n.IsInterstitialReady("inter-1"); });
    // The load may not finish early and may be late by at most one frame: for 0.5 s the range is
    // 0.5 to about 0.517. The 1e-6 absorbs rounding from adding 1/60 many times. With latency 0
    // the load still needs one frame, since the ad was not ready straight after the call.
    EXPECT_GE(took, latency - 1e-6);
    EXPECT_LT(took, latency + kFrame + 1e-6);
    EXPECT_EQ(log_, std::vector<std::string>{"loaded inter-1"});
    auto loads = Journaled("load");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_TRUE(Journal::Matches(
        loads[0], {{"format", "interstitial"}, {"adUnitId", "inter-1"}, {"outcome", "loaded"}}));
}

INSTANTIATE_TEST_SUITE_P(Seconds, LoadLatency, ::testing::Values(0.0, 0.5, 2.0));

// ---- fill rate and seed ----

std::vector<bool> Fills(double rate, uint64_t seed, int loads) {
    // Zero latency lets a single Advance settle all the loads at once. Each call builds a fresh
    // network, so its random sequence starts again from the seed.
    auto s = Settings(0);
    s.fillRate = rate;
    s.seed = seed;
    SimulatedAdNetwork n(s);
    // Each load has its own unit id, because a second load of a unit that is still loading is
    // ignored.
    for (int i = 0; i < loads; ++i) n.LoadRewardedAd("rv-" + std::to_string(i));
    n.Advance(kFrame);
    std::vector<bool> out;
    for (int i = 0; i < loads; ++i) out.push_back(n.IsRewardedAdReady("rv-" + std::to_string(i)));
    return out;
}

struct FillCase {
    double rate;
    uint64_t seed;
};
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << "rate " << c.rate << " seed " << c.seed;
}

class FillRate : public SimulatedAdNetworkTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillRate, FillsAtTheRateAndASeedRepeatsTheRun) {
    const auto [rate, seed] = GetParam();
    const int loads = 400;
    auto first = Fills(rate, seed, loads);
    EXPECT_EQ(Fills(rate, seed, loads), first) << "the same seed gives the same outcomes";
    const double filled = double(std::count(first.begin(), first.end(), true)) / loads;
    // Rates 0 and 1 must hold exactly. In between, 0.06 is the allowance for chance: at rate 0.25,
    // between 76 and 124 of the 400 loads may fill. The seeds are fixed, so a passing case does
    // not turn flaky.
    if (rate == 0.0 || rate == 1.0) {
        EXPECT_EQ(filled, rate);
    } else {
        EXPECT_NEAR(filled, rate, 0.06);
    }
    // Rates 0 and 1 are left out because there each seed gives the same outcomes.
    if (rate > 0 && rate < 1) {
        EXPECT_NE(Fills(rate, seed + 1, loads), first) << "another seed, other outcomes";
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, FillRate,
                         ::testing::Values(FillCase{0.0, 1}, FillCase{1.0, 1}, FillCase{0.25, 7},
                                           FillCase{0.5, 3}, FillCase{0.75, 11}));

TEST_F(SimulatedAdNetworkTest, AFailedLoadReportsNoFillAndMayBeAskedAgain) {
    auto s = Settings(0.5);
    s.fillRate = 0;
    SimulatedAdNetwork n(s);
    Watch(n);
    n.LoadInterstitial("inter-1");
    n.LoadInterstitial("inter-1");  // one load at a time per unit
    // Both load calls were made before any time passed, so a second accepted load would show up
    // here as a second loadFailed.
    RunUntil(n, [&] { return !log_.empty(); });
    EXPECT_EQ(log_, std::vector<std::string>{"loadFailed inter-1"});
    EXPECT_TRUE(Journal::Matches(Journaled("load").at(0), {{"outcome", "failed"}}));
    EXPECT_EQ(n.pendingCount(), 0u) << "full-screen units do not retry by themselves";
    n.LoadInterstitial("inter-1");
    // The new request is accepted although the last one failed, which shows that the failure freed
    // the unit.
    EXPECT_EQ(n.pendingCount(), 1u);
}

// ---- full-screen ads ----

struct ShowCase {
    // One full-screen show: the format, whether the network grants a reward, and the events and
    // journal outcome that must follow. The interstitial has `reward` set as well, yet its events
    // contain no reward.
    const char* name;
    MediationAdFormat format;
    bool reward;
    std::vector<std::string> events;  // after the show call
    const char* outcome;              // journaled
};
void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.name;
}

class FullScreen : public SimulatedAdNetworkTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(FullScreen, PlaysForThePlayTimeThenRewardsOrNotAndCloses) {
    const ShowCase& c = GetParam();
    auto s = Settings(0.5, 2.0);
    s.reward = c.reward;
    SimulatedAdNetwork n(s);
    const bool rewarded = c.format == MediationAdFormat::Rewarded;
    auto load = [&] { rewarded ? n.LoadRewardedAd("ad-1") : n.LoadInterstitial("ad-1"); };
    auto ready = [&] {
        return rewarded ? n.IsRewardedAdReady("ad-1") : n.IsInterstitialReady("ad-1");
    };
    load();
    RunUntil(n, ready);
    // Attached only now, so the "loaded" event of the preparation stays out of log_ and the log
    // starts with the show.
    Watch(n);
    rewarded ? n.ShowRewardedAd("ad-1") : n.ShowInterstitial("ad-1");
    EXPECT_TRUE(n.isShowing());
    EXPECT_EQ(n.showingKind(), c.format);
    EXPECT_FALSE(ready()) << "a shown ad is used up";
    EXPECT_TRUE(log_.empty()) << "nothing happens inside the show call";
    EXPECT_TRUE(ApplicationState::hasFocus());

    // The first pass after the call puts the ad on screen and raises displayed and revenue
    // together. The countdown starts there, so the full 2 s remain after this frame.
    n.Advance(kFrame);
    const double shownAt = n.now();
    EXPECT_EQ(log_.size(), 2u);
    EXPECT_NEAR(n.remaining(), 2.0, 1e-9);
    EXPECT_FALSE(ApplicationState::hasFocus()) << "the ad on screen holds the focus";
    RunUntil(n, [&] { return !n.isShowing(); });
    EXPECT_TRUE(ApplicationState::hasFocus()) << "closed, the game has it again";
    // Measured from the pass that displayed the ad: it closes no earlier than 2 s later and at
    // most one frame late.
    EXPECT_GE(n.now() - shownAt, 2.0 - 1e-6);
    EXPECT_LT(n.now() - shownAt, 2.0 + kFrame + 1e-6);
    EXPECT_EQ(log_, c.events);
    // Equal to one impression of 0.25, so the revenue is reported once per show and not again at
    // the close.
    EXPECT_DOUBLE_EQ(revenue_, 0.25);
    auto shows = Journaled("show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_TRUE(Journal::Matches(shows[0], {{"format", MediationAdFormatName(c.format)},
                                            {"adUnitId", "ad-1"},
                                            {"outcome", c.outcome},
                                            {"revenue", 0.25}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullScreen,
    ::testing::Values(ShowCase{"Interstitial",
                               MediationAdFormat::Interstitial,
                               true,
                               {"displayed ad-1", "revenue ad-1 interstitial", "hidden ad-1"},
                               "completed"},
                      ShowCase{
                          "RewardedGrantsTheReward",
                          MediationAdFormat::Rewarded,
                          true,
                          {"displayed ad-1", "revenue ad-1 rewarded", "reward ad-1", "hidden ad-1"},
                          "rewarded"},
                      ShowCase{"RewardedClosesWithoutIt",
                               MediationAdFormat::Rewarded,
                               false,
                               {"displayed ad-1", "revenue ad-1 rewarded", "hidden ad-1"},
                               "closed without reward"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedAdNetworkTest, ShowsThatCannotHappenFailOnTheNextPass) {
    SimulatedAdNetwork n(Settings(0));
    Watch(n);
    n.ShowInterstitial("inter-1");  // never loaded
    EXPECT_TRUE(log_.empty());
    n.Advance(kFrame);
    EXPECT_EQ(log_, std::vector<std::string>{"displayFailed inter-1 -24"});

    // With latency 0 one frame makes both ads ready. The log is then cleared so that it holds only
    // what the two shows cause.
    n.LoadRewardedAd("rv-1");
    n.LoadInterstitial("inter-1");
    n.Advance(kFrame);
    log_.clear();
    n.ShowRewardedAd("rv-1");
    n.ShowInterstitial("inter-1");  // while the rewarded one is up
    // One pass handles both requests in call order: the rewarded ad goes up and the interstitial
    // is refused because of it.
    n.Advance(kFrame);
    EXPECT_EQ(log_, (std::vector<std::string>{"displayed rv-1", "revenue rv-1 rewarded",
                                              "displayFailed inter-1 -23"}));
    EXPECT_TRUE(n.IsInterstitialReady("inter-1")) << "a refused show keeps the ad";
    auto shows = Journaled("show");
    // The two entries are the refused shows. The rewarded ad is still playing and has no entry
    // yet, since its outcome is known only when it closes.
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0]["outcome"], "not ready");
    EXPECT_EQ(shows[1]["outcome"], "another ad is showing");
}

TEST_F(SimulatedAdNetworkTest, CallsWithoutAnAdUnitIdThrow) {
    SimulatedAdNetwork n(Settings());
    // Each call sits in its own lambda so that one exception does not keep the others from being
    // tried.
    const std::vector<std::function<void()>> calls = {
        [&] { n.LoadInterstitial(""); },
        [&] { n.ShowInterstitial(""); },
        [&] { n.LoadRewardedAd(""); },
        [&] { n.ShowRewardedAd(""); },
        [&] { n.CreateBanner("", AdViewPosition::TopCenter); },
        [&] { n.ShowBanner(""); },
        [&] { n.DestroyBanner(""); },
        [&] { n.CreateMRec("", AdViewPosition::BottomLeft); },
        [&] { n.HideMRec(""); },
    };
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_THROW(calls[i](), std::invalid_argument) << "call " << i;
    // The id is checked before anything is queued, so a rejected call leaves no work behind.
    EXPECT_EQ(n.pendingCount(), 0u);
}

TEST_F(SimulatedAdNetworkTest, AWindowClosesTheAdItselfAndAnEarlyCloseGrantsNothing) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "closed early" : "closed after playing");
        Journal::Clear();
        log_.clear();
        SimulatedAdNetwork n(Settings(0, 2.0));
        // Turns off the automatic close: the ad then stays up at the end of its play time until
        // Close is called.
        n.SetClosesByItself(false);
        n.LoadRewardedAd("rv-1");
        n.Advance(kFrame);
        Watch(n);
        n.ShowRewardedAd("rv-1");
        n.Advance(kFrame);
        n.Click();
        // The pass that displayed the ad is already over, so the countdown is running and 0.5 s of
        // Advance must take exactly 0.5 s off it.
        const double before = n.remaining();
        n.Advance(0.5);
        EXPECT_NEAR(n.remaining(), before - 0.5, 1e-9) << "the countdown runs";
        if (!early) {
            // The exact comparison needs a countdown that stops at 0; one that ran past it could
            // step over the value and the loop would reach its limit.
            RunUntil(n, [&] { return n.remaining() == 0; });
            n.Advance(1.0);
            EXPECT_TRUE(n.isShowing()) << "a window keeps the ad until it is closed";
        }
        // Whether a reward is granted depends on the time left at this moment: an early close has
        // about 1.5 s remaining and gets none, a late one has 0 and does.
        n.Close();
        EXPECT_FALSE(n.isShowing());
        n.Advance(kFrame);
        std::vector<std::string> expected = {"displayed rv-1", "revenue rv-1 rewarded",
                                             "clicked rv-1"};
        // The reward comes before hidden, so a game that reacts to the close already knows whether
        // it was earned.
        if (!early) expected.push_back("reward rv-1");
        expected.push_back("hidden rv-1");
        EXPECT_EQ(log_, expected);
        EXPECT_EQ(Journaled("show").at(0)["outcome"], early ? "closed without reward" : "rewarded");
        n.Advance(5);
        EXPECT_EQ(log_, expected) << "nothing after the close";
    }
}

// ---- unscaled time, through the registry's frame hook ----

TEST_F(SimulatedAdNetworkTest, RunsOnUnscaledTimeWhileTheGameIsNearlyFrozen) {
    // Held by shared_ptr because the registry keeps the network as well. Once it is installed,
    // Frame() moves it and the test makes no Advance calls.
    auto n = std::make_shared<SimulatedAdNetwork>(Settings(0.5, 2.0));
    MediationService::Install(n);
    Watch(*n);
    Time::timeScale = 0.001f;
    Frame();
    n->LoadRewardedAd("rv-1");
    int frames = 0;
    while (!n->IsRewardedAdReady("rv-1") && frames < 600) {
        Frame();
        ++frames;
    }
    // 0.5 s at 60 frames a second is 30 frames, with one more allowed for rounding. On scaled time
    // the same load would take about 30,000 frames, far beyond the 600 where the loop stops.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    n->ShowRewardedAd("rv-1");
    const double gameTimeAtShow = Time::time;
    frames = 0;
    while (n->isShowing() && frames < 600) {
        Frame();
        ++frames;
    }
    // 2 s of play are 120 frames; the pass that first displays the ad and rounding may add up to
    // two.
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 122);
    // About 122 frames are 2 s of real time, which at a scale of 0.001 is roughly 0.002 s of game
    // time.
    EXPECT_LT(Time::time - gameTimeAtShow, 0.01) << "the game itself hardly moved";
    EXPECT_EQ(log_.back(), "hidden rv-1");
    EXPECT_NE(std::find(log_.begin(), log_.end(), "reward rv-1"), log_.end());
}

// ---- scripting from scenarios ----

TEST_F(SimulatedAdNetworkTest, TheScenarioAdsSlotScriptsEveryNetworkFromNowOn) {
    ASSERT_TRUE(ScenarioHooks::Get().ads) << "the network fills the scenario's \"ads\" slot";
    // The 5 s latency is far from the scripted values below, so a load that ignored the script
    // would miss the expected times clearly.
    auto s = Settings(5.0, 1.0);
    SimulatedAdNetwork n(s);
    Watch(n);
    n.LoadInterstitial("loaded-before");
    RunUntil(n, [&] { return n.IsInterstitialReady("loaded-before"); });
    n.LoadInterstitial("in-flight");
    // One of the 5 s has passed, so by its own settings this load would still need 4 s.
    n.Advance(1.0);
    log_.clear();

    // In order, the values decide whether loads fill, whether rewarded ads grant their reward, and
    // the load latency in seconds. The time left for "in-flight" is counted anew from here: 0.25
    // s, not the remaining 4 s.
    ScenarioHooks::Get().ads(AdsScript{false, false, 0.25});
    EXPECT_EQ(SimulatedAdNetwork::script(), (AdNetworkScript{false, false, 0.25}));
    const double took = RunUntil(n, [&] { return !log_.empty(); });
    EXPECT_NEAR(took, 0.25, kFrame + 1e-6) << "a load in flight completes by the script";
    EXPECT_EQ(log_, std::vector<std::string>{"loadFailed in-flight"});
    EXPECT_TRUE(n.IsInterstitialReady("loaded-before")) << "loaded ads stay loaded";

    // A rewarded ad shown now closes without its reward.
    ScenarioHooks::Get().ads(AdsScript{true, false, 0});
    n.LoadRewardedAd("rv-1");
    n.Advance(kFrame);
    log_.clear();
    n.ShowRewardedAd("rv-1");
    RunUntil(n, [&] { return !n.isShowing(); });
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "reward rv-1"), 0);

    // A network made later starts with the script.
    ScenarioHooks::Get().ads(AdsScript{true, true, 0.75});
    // Built from the same settings with 5 s latency, yet it loads in 0.75 s: the script takes
    // precedence over a network's own settings.
    SimulatedAdNetwork later(s);
    later.LoadInterstitial("x");
    const double laterTook = RunUntil(later, [&] { return later.IsInterstitialReady("x"); });
    EXPECT_NEAR(laterTook, 0.75, kFrame + 1e-6);
}

// ---- banners and medium rectangles ----

TEST_F(SimulatedAdNetworkTest, BannersLoadWhenCreatedAndCountAnImpressionPerShow) {
    SimulatedAdNetwork n(Settings(0.5));
    Watch(n);
    n.CreateBanner("banner-1", AdViewPosition::TopCenter);
    n.SetBannerBackgroundColor("banner-1", Color::clear());
    n.SetBannerExtraParameter("banner-1", "adaptive_banner", "false");
    n.ShowBanner("banner-1");  // before it has loaded: shown once it is
    RunUntil(n, [&] { return !log_.empty(); });
    // One more frame after the load, so that the show requested earlier has taken effect and its
    // impression is in the log.
    n.Advance(kFrame);
    EXPECT_EQ(log_, (std::vector<std::string>{"loaded banner-1", "revenue banner-1 banner"}));
    ASSERT_EQ(n.adViews().size(), 1u);
    EXPECT_TRUE(n.adViews()[0].visible);
    EXPECT_EQ(n.adViews()[0].background.a, 0.0f);

    // Only a change from hidden to visible counts as an impression. The first came when the banner
    // loaded, this call adds none, and the show after HideBanner makes the second.
    n.ShowBanner("banner-1");  // already up: no second impression
    n.HideBanner("banner-1");
    n.ShowBanner("banner-1");
    n.Advance(kFrame);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "revenue banner-1 banner"), 2);

    n.DestroyBanner("banner-1");
    EXPECT_TRUE(n.adViews().empty());
    log_.clear();
    // Showing a destroyed banner neither throws nor raises an event; it leaves only a journal
    // entry.
    n.ShowBanner("banner-1");
    n.Advance(1);
    EXPECT_TRUE(log_.empty());
    std::vector<std::string> outcomes;
    for (const auto& e : Journaled("show")) outcomes.push_back(e["outcome"]);
    // One outcome for each of the four ShowBanner calls, in order. The call on a banner that was
    // already up is journaled as "shown" too, though it earned nothing.
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{"shown once loaded", "shown", "shown", "destroyed"}));
}

TEST_F(SimulatedAdNetworkTest, AFailedBannerLoadsAgainByItself) {
    auto s = Settings(0.5);
    s.fillRate = 0;
    SimulatedAdNetwork n(s);
    Watch(n);
    n.CreateMRec("mrec-1", AdViewPosition::BottomLeft);
    RunUntil(n, [&] { return log_.size() == 1; });
    const double firstFail = n.now();
    RunUntil(n, [&] { return log_.size() == 2; });
    // The 3 s run from one failure to the next; the load latency of 0.5 s is not added on top.
    EXPECT_NEAR(n.now() - firstFail, 3.0, kFrame + 1e-6) << "bannerRetry";
    EXPECT_EQ(log_, (std::vector<std::string>{"loadFailed mrec-1", "loadFailed mrec-1"}));
    // The next attempt was almost 3 s away. The script brings it forward to 0.25 s from now and
    // makes it fill.
    SimulatedAdNetwork::ScriptAll({true, true, 0.25});
    const double took = RunUntil(n, [&] { return log_.size() == 3; });
    EXPECT_NEAR(took, 0.25, kFrame + 1e-6);
    EXPECT_EQ(log_.back(), "loaded mrec-1");
}

// ---- start-up and consent ----

class ConsentState : public SimulatedAdNetworkTest,
                     public ::testing::WithParamInterface<ConsentDialogState> {};

TEST_P(ConsentState, ComesWithTheSdkInitialisedEvent) {
    auto s = Settings();
    s.consentDialogState = GetParam();
    SimulatedAdNetwork n(s);
    std::vector<ConsentDialogState> got;
    n.sdkInitialized.Add(
        [&](const MediationSdkConfiguration& c) { got.push_back(c.consentDialogState); });
    // The failed call must not count as the one initialisation: the later call with a key still
    // works, and the journal ends up with a single entry.
    EXPECT_THROW(n.InitializeSdk(), std::invalid_argument) << "no SDK key yet";
    n.SetHasUserConsent(true);
    n.SetSdkKey("secret-sdk-key");
    n.SetUserId("device-1");
    n.InitializeSdk();
    n.InitializeSdk();  // once is enough
    n.Advance(0.05);
    EXPECT_TRUE(got.empty());
    // Start-up takes 0.1 s and half of it has passed. The extra 1e-9 keeps rounding from leaving
    // the sum just short of that.
    n.Advance(0.05 + 1e-9);
    EXPECT_EQ(got, std::vector<ConsentDialogState>{GetParam()});
    EXPECT_TRUE(n.IsInitialized());
    auto init = Journaled("initialize");
    // One entry although InitializeSdk was called three times: the first threw for lack of a key
    // and the last was ignored.
    ASSERT_EQ(init.size(), 1u);
    EXPECT_TRUE(
        Journal::Matches(init[0], {{"sdkKey", "***"},
                                   {"userId", "device-1"},
                                   {"hasUserConsent", true},
                                   {"consentDialogState", ConsentDialogStateName(GetParam())}}));
    // Searches the whole entry, so the key may not turn up in another field either; its own field
    // holds "***".
    EXPECT_EQ(init[0].dump().find("secret-sdk-key"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(States, ConsentState,
                         ::testing::Values(ConsentDialogState::Unknown, ConsentDialogState::Applies,
                                           ConsentDialogState::DoesNotApply),
                         [](const auto& info) { return ConsentDialogStateName(info.param); });

// ---- settings ----

TEST_F(SimulatedAdNetworkTest, ShippedSettingsSayConsentDoesNotApply) {
    auto s = SimulatedAdNetworkSettings::Load();
    EXPECT_EQ(s.consentDialogState, ConsentDialogState::DoesNotApply);
    EXPECT_GT(s.fillRate, 0);
    // Run settings are applied over the shipped values, so both fields change at the next Load.
    RunSettings::Set("adNetwork.consentDialogState", "Applies");
    RunSettings::Set("adNetwork.fillRate", 0.5);
    s = SimulatedAdNetworkSettings::Load();
    EXPECT_EQ(s.consentDialogState, ConsentDialogState::Applies);
    EXPECT_EQ(s.fillRate, 0.5);
    RunSettings::Set("adNetwork", json{{"latency", 7}});  // the whole block, then single values
    s = SimulatedAdNetworkSettings::Load();
    // The block supplies latency 7, while the fillRate of 0.5 set earlier as a single value still
    // applies on top of it. playTime is named in neither and has the struct's default.
    EXPECT_EQ(s.latency, 7);
    EXPECT_EQ(s.fillRate, 0.5);
    EXPECT_EQ(s.playTime, SimulatedAdNetworkSettings{}.playTime);
}

// A faulty settings block, or a valid block with a faulty run setting over it, and a part of the
// error text that must result.
struct BadNetworkSetting {
    const char* name;
    json block;
    // When this is nullptr no run setting is made and overrideValue is not used.
    const char* overrideKey;  // or nullptr
    json overrideValue;
    const char* message;
};
void PrintTo(const BadNetworkSetting& c, std::ostream* os) {
    *os << c.name;
}

class BadNetworkSettings : public SimulatedAdNetworkTest,
                           public ::testing::WithParamInterface<BadNetworkSetting> {};

TEST_P(BadNetworkSettings, NameTheFileAndTheField) {
    const auto& c = GetParam();
    if (c.overrideKey) RunSettings::Set(c.overrideKey, c.overrideValue);
    // A try block instead of EXPECT_THROW, because the message has to be examined. FAIL() records
    // the failure and returns from the test, so the handler below does not see it.
    try {
        SimulatedAdNetworkSettings::FromJson(c.block, "content/resources/VornixSettings.json");
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

// The cases cover a range, a negative time, an unknown name, an unknown enum value, a negative
// seed and a wrong JSON type. The last one pairs an empty, valid block with a bad run setting, so
// its message has to say that the value came from the scenario setting.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadNetworkSettings,
    ::testing::Values(
        BadNetworkSetting{"FillRateAboveOne",
                          {{"fillRate", 2}},
                          nullptr,
                          nullptr,
                          "VornixSettings.json: field \"adNetwork.fillRate\": expected a number "
                          "from 0 to 1, got 2"},
        BadNetworkSetting{"NegativeLatency",
                          {{"latency", -1}},
                          nullptr,
                          nullptr,
                          "field \"adNetwork.latency\": expected seconds"},
        BadNetworkSetting{
            "UnknownName", {{"fil", 1}}, nullptr, nullptr, "unknown field \"adNetwork.fil\""},
        BadNetworkSetting{"UnknownConsentState",
                          {{"consentDialogState", "Maybe"}},
                          nullptr,
                          nullptr,
                          "field \"adNetwork.consentDialogState\": expected \"Unknown\""},
        BadNetworkSetting{"NegativeSeed",
                          {{"seed", -3}},
                          nullptr,
                          nullptr,
                          "field \"adNetwork.seed\": expected a whole number"},
        BadNetworkSetting{"NotAnObject", json::array(), nullptr, nullptr,
                          "field \"adNetwork\": expected an object"},
        BadNetworkSetting{"BadOverride", json::object(), "adNetwork.latency", "soon",
                          "field \"adNetwork.latency\" (scenario setting): expected seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- registry ----

TEST_F(SimulatedAdNetworkTest, TheRegistryMakesTheSimulatedNetworkAndForwardsImpressions) {
    // The fixture has just reset the registry, so this first Get makes the network that Simulated
    // and Current then return. The reference is not used after the Install below, which replaces
    // that network.
    IMediationService& service = MediationService::Get();
    ASSERT_NE(MediationService::Simulated(), nullptr);
    EXPECT_EQ(&service, MediationService::Current().get());
    EXPECT_EQ(MediationService::Simulated()->settings().consentDialogState,
              ConsentDialogState::DoesNotApply)
        << "made from the settings asset";

    auto& ga = Services::Install<GameAnalyticsDouble>();
    auto n = std::make_shared<SimulatedAdNetwork>(Settings(0));
    MediationService::Install(n);
    n->LoadInterstitial("inter-1");
    Frame();
    n->ShowInterstitial("inter-1");
    Frames(2);
    // An impression has already taken place here, so the zero shows that forwarding starts with
    // the subscription and not with the installation.
    EXPECT_EQ(ga.log.Of("impression").size(), 0u) << "not subscribed yet";
    ga.SubscribeMaxImpressions();
    n->LoadInterstitial("inter-1");
    // The first ad plays for 2 s, about 120 frames. 200 frames let it close, so the next show is
    // not refused because another ad is up.
    Frames(200);
    n->ShowInterstitial("inter-1");
    Frames(2);
    auto imp = ga.log.Of("impression");
    // Only the second show arrives; the one from before the subscription is not delivered
    // afterwards. The double gets the format as "INTER", not as the "interstitial" used in the
    // journal.
    ASSERT_EQ(imp.size(), 1u);
    EXPECT_TRUE(Journal::Matches(json(imp[0]), {{"adFormat", "INTER"},
                                                {"network", "SimulatedNetwork"},
                                                {"adUnitId", "inter-1"},
                                                {"revenue", 0.25}}));
}

}  // namespace
}  // namespace quill::test
