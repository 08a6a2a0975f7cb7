// The developer tools and the test scene's components.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "GameAdsTest.h"
#include "engine/net/HttpClient.h"
#include "engine/runner/RunSettings.h"
#include "game/ads/MediationDebuggerActive.h"
#include "game/ads/MediationHelper.h"
#include "game/ads/Test.h"
#include "game/ads/TestAdsHandler.h"
#include "kit/analytics/VornixApiAnalytics.h"
#include "kit/analytics/VornixApiHelpers.h"
#include "kit/settings/VornixSettings.h"
#include "services/Services.h"
#include "services/gameanalytics/GameAnalyticsDouble.h"

namespace quill::test {
namespace {

// A loopback port nothing listens on, so the tracking posts the test handler causes fail at
// once instead of reaching a server someone runs on this machine.
int ClosedPort() {
    // The address starts zeroed, so bind asks for port 0 and the system picks a free one.
    // getsockname reads back the number chosen, and closing the socket, which never listened,
    // leaves the port refusing connections. The port is stored in network byte order, hence ntohs.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

class ToolsTest : public GameAdsTest {
protected:
    void SetUp() override {
        GameAdsTest::SetUp();
        // Set before the client is handed over below, so that no post can be sent while another
        // port is still configured.
        RunSettings::Set("publisherApiPort", ClosedPort());
        VornixSettings::Unload();
        VornixApiAnalytics::Reset();
        http_ = std::make_unique<HttpClient>();
        // The analytics gets a bare pointer while http_ keeps ownership, so the client has to live
        // for as long as posts may go through it.
        VornixApiAnalytics::client = http_.get();
        analytics = &Services::Install<GameAnalyticsDouble>();
    }
    void TearDown() override {
        // The base is torn down first, while the client and the installed services still exist.
        // The static state is cleared afterwards, so that the next test does not inherit this
        // one's port, settings or doubles.
        GameAdsTest::TearDown();
        http_.reset();
        VornixApiAnalytics::Reset();
        Services::Reset();
        RunSettings::Clear();
        VornixSettings::Unload();
    }

    // A handler created inactive, so `setup` acts as the inspector.
    TestAdsHandler* MakeHandler(const std::function<void(TestAdsHandler&)>& setup = {}) {
        GameObject* go = GameObject::Create("TestAds");
        go->SetActive(false);
        auto* h = go->AddComponent<TestAdsHandler>();
        if (setup) setup(*h);
        go->SetActive(true);
        // Start runs in the first frame after activation, not inside SetActive; without this frame
        // the progression events would not have been sent yet.
        Frames(1);  // Start
        return h;
    }

    GameAnalyticsDouble* analytics = nullptr;

private:
    std::unique_ptr<HttpClient> http_;
};

TEST_F(ToolsTest, TestAdsHandlerSendsThreeProgressionEventsAtStart) {
    MakeHandler([](TestAdsHandler& h) { h.level = "7"; });
    const auto calls = analytics->log.Of("progression");
    // An ASSERT, because the loop below indexes the three statuses by the number of calls; a
    // fourth call would read past their end.
    ASSERT_EQ(calls.size(), 3u);
    const Strings statuses = {"Start", "Complete", "Fail"};
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(statuses[i]);
        EXPECT_EQ(calls[i]["status"], statuses[i]);
        EXPECT_EQ(calls[i]["progression01"], "7");
        // The default of "" lets a field that is absent pass as well as one that is present but
        // empty. The score is stricter: its key must not be there at all.
        EXPECT_EQ(calls[i].value("progression02", ""), "") << "an empty sub-level";
        EXPECT_FALSE(calls[i].contains("score")) << "a score of -1 is no score";
    }
}

struct BannerButtonCase {
    int32_t state;
    const char* show;  // service call of ShowBanner()
    const char* hide;  // service call of HideBanner()
};

// One handler serves all three cases, so their order matters: every HideBanner also moves state
// on, 0 to 1 to 2 and back to 0. The bottom banner is hidden, while the side banners are
// destroyed.
TEST_F(ToolsTest, TestAdsHandlerBannerButtonsFollowState) {
    BannersLoaded();
    TestAdsHandler* h = MakeHandler();
    const std::vector<std::pair<BannerButtonCase, std::function<std::string()>>> cases = {
        {{0, "ShowBanner", "HideBanner"}, bannerId},
        {{1, "ShowBanner", "DestroyBanner"}, leftId},
        {{2, "ShowBanner", "DestroyBanner"}, rightId},
    };
    // The id functions are called inside the loop, once the wrapper holds its ids.
    for (const auto& [c, id] : cases) {
        SCOPED_TRACE(c.state);
        ASSERT_EQ(h->state, c.state) << "HideBanner moved it on";
        service->calls.clear();
        h->CallMethod("ShowBanner");
        EXPECT_EQ(service->calls, Strings{Call(c.show, id())});
        service->calls.clear();
        h->CallMethod("HideBanner");
        EXPECT_EQ(service->calls, Strings{Call(c.hide, id())});
    }
    EXPECT_EQ(h->state, 0) << "three hides wrap back to the bottom banner";
}

TEST_F(ToolsTest, TestAdsHandlerMrecAndDebuggerButtons) {
    BannersLoaded();
    TestAdsHandler* h = MakeHandler();
    service->calls.clear();
    h->CallMethod("ShowMrec");
    h->CallMethod("HideMrec");
    h->CallMethod("ShowMediationDebugger");
    EXPECT_EQ(service->calls, (Strings{Call("ShowMRec", mrecId()), Call("HideMRec", mrecId()),
                                       "ShowMediationDebugger()"}));
}

// The gateway is set up so that any use of it would show: pacing would refuse the ad, the loading
// panel would come up, or Count would change. The handler's button must cause none of these.
TEST_F(ToolsTest, TestAdsHandlerInterstitialBypassesTheGateway) {
    ConfigManager* gateway = MakeGateway([](ConfigManager& g) {
        g.TimeToShowInter = 30;
        g.ShowAdLoadingPanel = true;
    });
    gateway->EarnReward();  // pacing would refuse
    TestAdsHandler* h = MakeHandler();
    Ready(mainId());
    const float counter = gateway->Count;
    lines.clear();  // no frame runs from here on, so no tracking answer lands in between
    h->CallMethod("ShowInterstitial");
    EXPECT_EQ(service->CallsOf("ShowInterstitial("), Strings{Call("ShowInterstitial", mainId())});
    EXPECT_FALSE(panel->activeSelf());
    Displayed(mainId());
    // The second press covers the other outcome: an ad that fails to display must log the failure
    // line, not "Success".
    h->CallMethod("ShowInterstitial");
    DisplayFailed(mainId());
    EXPECT_EQ(lines, (Strings{"Success", "Interstitial Call Back Not Success"}));
    EXPECT_EQ(gateway->Count, counter) << "the gateway's counter is not involved";
}

TEST_F(ToolsTest, TestAdsHandlerRewardedVideoPollsEverySecondUntilOneIsLoaded) {
    TestAdsHandler* h = MakeHandler();
    h->CallMethod("ShowRewardedVideo");
    // Polls fall one second apart, counted from the press, so those at 1, 2 and 3 s find nothing.
    // The video becomes ready at 3.5 s; at 3.95 s there is still no call, and by 4.05 s the fourth
    // poll has shown it.
    RealSeconds(3.5);
    EXPECT_EQ(service->Count("ShowRewardedAd("), 0u) << "nothing loaded yet";
    Ready(rewardedId());
    RealSeconds(0.45);
    EXPECT_EQ(service->Count("ShowRewardedAd("), 0u) << "the next poll is at 4 s";
    RealSeconds(0.1);
    EXPECT_EQ(service->CallsOf("ShowRewardedAd("), Strings{Call("ShowRewardedAd", rewardedId())});
    service->rewarded.rewardReceived.Invoke(rewardedId(), {"coins", 100}, Info(rewardedId()));
    EXPECT_TRUE(Logged("Success Status succeeded"));
    EXPECT_TRUE(Logged("Success Status success"));
    EXPECT_EQ(Count("Earned Extra Coins"), 1u);
    // Three more seconds would cover three more polls, so a loop that did not stop after showing
    // its video would be caught here.
    RealSeconds(3);
    EXPECT_EQ(service->Count("ShowRewardedAd("), 1u) << "one video per press";
}

TEST_F(ToolsTest, TestAdsHandlerRewardedFailIsOnlyLogged) {
    TestAdsHandler* h = MakeHandler();
    Ready(rewardedId());
    h->CallMethod("ShowRewardedVideo");
    // Just past the first poll at 1 s, so the video is on screen when it is closed without a
    // reward.
    RealSeconds(1.05);
    service->rewarded.hidden.Invoke(rewardedId(), Info(rewardedId()));
    EXPECT_TRUE(Logged("Success Status fail"));
    EXPECT_FALSE(Logged("Earned Extra Coins"));
}

TEST_F(ToolsTest, MediationHelperRemovesItsObjectAtOnce) {
    GameObject* go = GameObject::Create("DebugTools");
    go->AddComponent<MediationHelper>();
    // A Ref reads as null as soon as its object is marked for destruction, even before the frame
    // that removes it ends. The lookup by name is checked only after that frame.
    EXPECT_EQ(Ref<GameObject>(go).get(), nullptr);
    Frames(1);
    EXPECT_EQ(GameObject::Find("DebugTools"), nullptr);
}

TEST_F(ToolsTest, DebuggerButtonsOpenTheMediationDebugger) {
    auto* active = GameObject::Create("Debugger")->AddComponent<MediationDebuggerActive>();
    active->CallMethod("ShowMediationDebugger");
    // The helper's own button still works while it waits for the end of the frame.
    GameObject* go = GameObject::Create("DebugTools");
    // Kept inactive so that the component does not come up and remove its object before the button
    // is pressed.
    go->SetActive(false);
    auto* helper = go->AddComponent<MediationHelper>();
    helper->CallMethod("ShowMediationDebugger");
    EXPECT_EQ(service->CallsOf("ShowMediationDebugger"),
              (Strings{"ShowMediationDebugger()", "ShowMediationDebugger()"}));
}

TEST_F(ToolsTest, TestComponentOnlyLogs) {
    // The qualification is needed: inside a gtest fixture plain Test means the base class
    // testing::Test.
    auto* t = GameObject::Create("Probe")->AddComponent<quill::Test>();
    Frames(1);
    for (const char* m : {"ShowInter", "showRewardedVideoAd", "onRewardedVideoCompleted"})
        t->CallMethod(m);
    // Start and three method calls leave just two lines, so the two rewarded-video methods must
    // log nothing.
    EXPECT_EQ(lines, (Strings{"Starting New Scene of Game", "Showing Inter"}));
    EXPECT_EQ(service->calls, Strings{});
}

}  // namespace
}  // namespace quill::test
