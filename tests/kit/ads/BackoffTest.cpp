// Failed loads are retried 2, 4, 8, ... real seconds later, on the ad host; a loaded event
// starts the schedule again from 2 s.
#include <gtest/gtest.h>

#include <functional>

#include "AdsRig.h"

namespace quill::test {
namespace {

// One row for each ad unit under test. The functions hide which initialiser, event set and retry
// counter belong to it, so the same test bodies run for all of them.
struct Unit {
    const char* name;
    bool staticInterTest;
    std::function<void()> initialise;
    // The three interstitial rows return the same event set, so it is the id passed with an event
    // that decides whose retry is scheduled.
    std::function<MediationAdEvents&(AdsRig&)> events;
    const char* id;
    const char* load;  // the service call that loads it
    std::function<int32_t()> attempts;
};
// Found by GoogleTest through the argument's namespace; a failure then prints the unit's name
// instead of the raw bytes of the struct.
void PrintTo(const Unit& u, std::ostream* os) {
    *os << u.name;
}

const Unit kUnits[] = {
    {"MainInterstitial", false, [] { VornixMax::InitializeInterstitialAds(); },
     [](AdsRig& r) -> MediationAdEvents& { return r.service->interstitial; }, "inter-1",
     "LoadInterstitial(inter-1)", [] { return VornixMax::interstitialRetryAttempt(); }},
    {"SecondInterstitial", true,
     [] {
         // The first interstitial is set up before the second, so both are listening on the shared
         // events while only inter-2 is made to fail.
         VornixMax::InitializeInterstitialAds();
         VornixMax::InitializeInterstitialAds2();
     },
     [](AdsRig& r) -> MediationAdEvents& { return r.service->interstitial; }, "inter-2",
     "LoadInterstitial(inter-2)", [] { return VornixMax::interstitialRetryAttempt2(); }},
    {"StaticInterstitial", false,
     [] {
         VornixMax::InitializeInterstitialAds();
         VornixMax::InitializeStaticInterstitialAds();
     },
     [](AdsRig& r) -> MediationAdEvents& { return r.service->interstitial; }, "static-1",
     "LoadInterstitial(static-1)", [] { return VornixMax::staticInterstitialRetryAttempt(); }},
    {"Rewarded", false, [] { VornixMax::InitializeRewardedAds(); },
     [](AdsRig& r) -> MediationAdEvents& { return r.service->rewarded; }, "rewarded-1",
     "LoadRewardedAd(rewarded-1)", [] { return VornixMax::rewardedRetryAttempt(); }},
};

class Backoff : public AdsFixture, public ::testing::WithParamInterface<Unit> {
protected:
    // Real seconds from now until the unit is loaded again (frames of 1/60 s).
    double UntilNextLoad(double limit = 40) {
        // Counted before any frame runs, so only a load sent from now on ends the loop. `limit`
        // stops the wait when no retry comes. The check after the loop then fails, as it also
        // would for two loads in one frame.
        const size_t before = rig.service->Count(GetParam().load);
        const double from = Time::unscaledTime;
        while (rig.service->Count(GetParam().load) == before && Time::unscaledTime - from < limit)
            Frame();
        EXPECT_EQ(rig.service->Count(GetParam().load), before + 1);
        return Time::unscaledTime - from;
    }
};

TEST_P(Backoff, DoublesTheWaitAfterEachFailureAndStartsAgainAfterALoad) {
    const Unit& u = GetParam();
    rig.staticInterTest = u.staticInterTest;
    u.initialise();
    // Initialising already sends the first load, so the retries are counted from one.
    ASSERT_EQ(rig.service->Count(u.load), 1u);
    auto& events = u.events(rig);
    // Time moves in whole frames, so a retry is seen up to one frame late: a 2 s wait may measure
    // anything from 2 to about 2.017 s. The 1e-6 absorbs rounding in the sums.
    const double frame = 1.0 / 60 + 1e-6;

    // The wait is 2 to the power of the failures so far: 2, 4 and 8 s for one, two and three.
    for (double wait : {2.0, 4.0, 8.0}) {
        events.loadFailed.Invoke(u.id, AdsRig::Error());
        const double took = UntilNextLoad();
        EXPECT_GE(took, wait - 1e-6) << "after " << u.attempts() << " failures";
        EXPECT_LT(took, wait + frame);
    }
    EXPECT_EQ(u.attempts(), 3);

    events.loaded.Invoke(u.id, AdsRig::Info(u.id));
    // The load clears the counter, so the next failure is a first one again and waits 2 s, not 16.
    EXPECT_EQ(u.attempts(), 0);
    events.loadFailed.Invoke(u.id, AdsRig::Error());
    const double took = UntilNextLoad();
    EXPECT_GE(took, 2.0 - 1e-6);
    EXPECT_LT(took, 2.0 + frame);
}

TEST_P(Backoff, WaitsInRealTimeSoAFrozenGameStillRetries) {
    const Unit& u = GetParam();
    rig.staticInterTest = u.staticInterTest;
    u.initialise();
    // In 2 real seconds the game clock moves 1 s at scale 0.5, 0.002 s at 0.001 and not at all at
    // 0. A wait in game time would take 4 s at the first scale and never end at the last.
    for (float scale : {0.5f, 0.001f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::timeScale = scale;
        u.events(rig).loadFailed.Invoke(u.id, AdsRig::Error());
        const double gameFrom = Time::time;
        EXPECT_NEAR(UntilNextLoad(), 2.0, 1.0 / 60);
        EXPECT_NEAR(Time::time - gameFrom, 2.0 * scale, 1.0 / 60);
        // Resets the schedule; without it the second round would wait 4 s instead of 2.
        u.events(rig).loaded.Invoke(u.id, AdsRig::Info(u.id));
    }
    // The scale is static and would slow the tests that follow.
    Time::timeScale = 1;
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Units, Backoff, ::testing::ValuesIn(kUnits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFixture, WithoutTheAdHostAFailedLoadIsNotRetriedAndSaysSo) {
    VornixMax::InitializeInterstitialAds();
    // The retry waits on this host object. The frame lets the destruction take effect before the
    // next line checks that the instance is gone.
    Destroy(host_);
    Frame();
    ASSERT_EQ(VornixAds::Instance(), nullptr);
    rig.Ready("inter-1");
    VornixMax::ShowInterstitial(rig.Cb("A"), "x", 1);
    // The request is pending when the failure arrives. Its callback must hear of it even though no
    // retry can be scheduled.
    rig.service->interstitial.loadFailed.Invoke("inter-1", AdsRig::Error());
    EXPECT_EQ(rig.callbacks, std::vector<std::string>{"A fail x 1"}) << "the request still fails";
    bool said = false;
    for (const auto& e : rig.errors)
        said = said || e.find("no VornixAds host") != std::string::npos;
    EXPECT_TRUE(said);
    // 200 frames are about 3.3 s, well past the first 2 s wait, so the one load counted is the one
    // sent by initialising.
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(rig.service->Count("LoadInterstitial(inter-1)"), 1u);
}

}  // namespace
}  // namespace quill::test
