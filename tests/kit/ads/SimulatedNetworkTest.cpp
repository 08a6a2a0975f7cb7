// The wrapper over the simulated ad network, frame by frame, as the game runs it.
#include <gtest/gtest.h>

#include "AdsRig.h"
#include "engine/runner/ScenarioHooks.h"
#include "services/journal/Journal.h"

namespace quill::test {
namespace {

using Strings = std::vector<std::string>;

// Runs the wrapper against the simulated network instead of events sent by hand, so loads and
// shows take frames to finish. What happened is read from the callbacks and the journal.
class WrapperOverTheNetwork : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        Journal::Reset();
        MediationService::Reset();  // the network made from the test asset (latency 0.5 s)
        // Taken after Reset, since the pointer must be to the service that Reset leaves in place.
        // The cast holds only while that service is the simulated network, and it gives access to
        // state such as adViews().
        network_ = &static_cast<SimulatedAdNetwork&>(MediationService::Get());
    }
    void TearDown() override {
        Journal::Reset();
        AdsFixture::TearDown();
    }
    // Frames until `done`, at most `limit` unscaled seconds; the frames it took.
    int FramesUntil(const std::function<bool()>& done, double limit = 30) {
        // `limit` becomes a frame count at 60 frames per second, so 30 s allows 1800 frames. A
        // condition that already holds costs no frame and returns 0.
        int frames = 0;
        while (!done() && frames < limit * 60) {
            Frame();
            ++frames;
        }
        EXPECT_TRUE(done()) << "not done after " << limit << " s";
        return frames;
    }
    SimulatedAdNetwork* network_ = nullptr;
};

TEST_F(WrapperOverTheNetwork, ARewardedVideoPaysWhileTheGameIsFrozen) {
    VornixMax::StartMediation();
    // Initialisation finishes on a later frame, and the consent is read only after that.
    FramesUntil([&] { return network_->IsInitialized(); });
    EXPECT_TRUE(network_->hasUserConsent()) << "consent does not apply in the shipped state";
    VornixMax::InitializeAds();

    Time::timeScale = 0.001f;  // a failure dialog is up
    const int loadFrames = FramesUntil([] { return VornixMax::IsRewardedAdReady(); });
    // The latency of 0.5 s is 30 frames, with one more for rounding. On the game clock at scale
    // 0.001 it would need some 30,000 frames and run into the limit.
    EXPECT_GE(loadFrames, 30);
    EXPECT_LE(loadFrames, 31);

    VornixMax::ShowRewarded(rig.Cb("R"), "gained", 100);
    // "succeeded" arrives inside the call, before any frame, and says only that the show began.
    // The reward is reported by the second callback, when the video ends.
    EXPECT_EQ(rig.callbacks, Strings{"R succeeded gained 100"});
    const int playFrames = FramesUntil([&] { return rig.callbacks.size() == 2; });
    EXPECT_GE(playFrames, 120);  // playTime 2 s of unscaled time
    EXPECT_LE(playFrames, 122);
    EXPECT_EQ(rig.callbacks.back(), "R success gained 100");

    // Closed, the unit loads again by itself.
    FramesUntil([] { return VornixMax::IsRewardedAdReady(); });
    EXPECT_TRUE(Journal::Find({{"service", "mediation"},
                               {"call", "show"},
                               {"adUnitId", "rewarded-1"},
                               {"outcome", "rewarded"}}));
    // Two loads: the one from initialising and the one that follows the close.
    EXPECT_EQ(Journal::Count({{"service", "mediation"},
                              {"call", "load"},
                              {"adUnitId", "rewarded-1"},
                              {"outcome", "loaded"}}),
              2u);
}

TEST_F(WrapperOverTheNetwork, AScriptedNetworkFailsLoadsAndClosesWithoutTheReward) {
    VornixMax::InitializeAds();
    // The first false makes loads fail, the second withholds the reward, and 0.25 is the load time
    // in seconds. It is set before any frame runs, so the load just requested is answered by this
    // script.
    ScenarioHooks::Get().ads(AdsScript{false, false, 0.25});
    FramesUntil([] { return VornixMax::rewardedRetryAttempt() == 1; });
    VornixMax::ShowRewarded(rig.Cb("R"), "gained", 100);
    // With nothing loaded the request fails at once, in a single callback and without a frame.
    EXPECT_EQ(rig.callbacks, Strings{"R fail gained 100"});

    // Only the loads are switched on; the reward stays off. The retry already scheduled picks this
    // up about 2.25 s after the failure, which is 135 frames and well within the limit.
    ScenarioHooks::Get().ads(AdsScript{true, false, 0.25});
    // The retry waits 2 real seconds, then the load takes 0.25 s.
    FramesUntil([] { return VornixMax::IsRewardedAdReady(); });
    EXPECT_EQ(VornixMax::rewardedRetryAttempt(), 0);
    // Drops the failure from the first request, so that the size of 2 below counts this show
    // alone.
    rig.callbacks.clear();
    VornixMax::ShowRewarded(rig.Cb("R"), "gained", 100);
    FramesUntil([&] { return rig.callbacks.size() == 2; });
    // The show began and then closed without the reward, so the same request reports both a
    // success and a failure.
    EXPECT_EQ(rig.callbacks, (Strings{"R succeeded gained 100", "R fail gained 100"}));
}

TEST_F(WrapperOverTheNetwork, ABannerAskedForBeforeItLoadedAppearsWhenItDoes) {
    VornixMax::InitializeAds();
    VornixMax::ShowBannerAd();
    auto views = network_->adViews();
    // Both views exist as soon as the ads are initialised, before either has loaded. The early
    // request has to be remembered until the banner's load is done.
    ASSERT_EQ(views.size(), 2u);  // the banner and the medium rectangle, both hidden
    FramesUntil([] { return VornixMax::isBannerShowing(); });
    bool bannerVisible = false;
    // The views are read again, because `views` was taken before the load. Visible alone is not
    // enough: the banner must also have loaded.
    for (const auto& v : network_->adViews())
        if (v.adUnitId == "banner-1") bannerVisible = v.visible && v.loaded;
    EXPECT_TRUE(bannerVisible);
    EXPECT_TRUE(Journal::Find({{"service", "mediation"},
                               {"call", "show"},
                               {"format", "banner"},
                               {"adUnitId", "banner-1"},
                               {"outcome", "shown"}}));
}

}  // namespace
}  // namespace quill::test
