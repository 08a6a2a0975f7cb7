// The simulated network's ads as the windowed game shows them: engine UI made at run time,
// read back through UiGraphics and pressed through the event system, at several screen sizes.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGraphics.h"
#include "services/mediation/MediationService.h"
#include "services/mediation/SimulatedAdNetwork.h"
#include "services/mediation/SimulatedAdView.h"

namespace quill::test {
namespace {

// One run's ad kind and window size. The banner test reads only the size, so the first two rows
// give it the same 1280 x 720 screen.
struct AdCase {
    const char* name;
    MediationAdFormat format;
    int width, height;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AdCase. Without it a failing case is printed as raw bytes.
void PrintTo(const AdCase& c, std::ostream* os) {
    *os << c.name;
}

// Seconds an ad plays. At 60 ticks a second that is 120 frames, and the frame counts below are
// worked out from it.
constexpr double kPlayTime = 2.0;

class SimulatedAdViewTest : public ::testing::TestWithParam<AdCase> {
protected:
    // The world, the event system, the ad script, the screen size and the headless flag are
    // static, so they outlive a test and are set again here. The size goes to both Screen and
    // Canvas.
    void SetUp() override {
        World::Get().Reset();
        EventSystem::ResetState();
        SimulatedAdNetwork::ClearScript();
        Application::isHeadless = false;
        Screen::width = GetParam().width;
        Screen::height = GetParam().height;
        Canvas::SetScreenSize({float(Screen::width), float(Screen::height)});
        SimulatedAdNetworkSettings s;
        // About six frames of 1/60 s. The 30 frames run after a load come to half a second, well
        // past it.
        s.latency = 0.1;
        s.playTime = kPlayTime;
        network = std::make_shared<SimulatedAdNetwork>(s);
        MediationService::Install(network);
    }
    // Puts back the headless flag and the 1280 x 720 size for the tests that run later in the same
    // process. The fixture's own pointer keeps the network alive until after this has run.
    void TearDown() override {
        MediationService::Reset();
        World::Get().Reset();
        EventSystem::ResetState();
        Application::isHeadless = true;
        Screen::width = 1280;
        Screen::height = 720;
        Canvas::SetScreenSize({1280, 720});
    }
    // Game time moves only here, by 1/60 s a tick and not by the wall clock, so Frames(30) is half
    // a second however slow the machine is.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(1.0 / 60);
    }
    // The path starts below the ad view's root. Null when there is no root yet or nothing has that
    // path, so callers assert before they use a part they are not sure of.
    static GameObject* Part(const std::string& path) {
        // Inactive parts too, which a search from the scene's roots skips.
        GameObject* root = SimulatedAdView::root();
        Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // Whether UiGraphics draws a text with exactly that content.
    static bool Shows(const std::string& text) {
        // A text comes as runs, one for each stretch of style, so they are joined before the
        // comparison. The whole content must match: "2" is not found in "12".
        for (const UiGraphics::Item& item : UiGraphics::Collect()) {
            std::string all;
            for (const auto& run : item.runs) all += run.text;
            if (item.kind == UiGraphics::Item::Kind::Text && all == text) return true;
        }
        return false;
    }
    // Gives a name and not a pointer, so a failed comparison says which object was in the way.
    static std::string HitAt(Vector2 screen) {
        GameObject* hit = UiGraphics::Raycast(screen);
        return hit ? hit->name : "nothing";
    }
    // Needs an object with a RectTransform. A rect at x 100 that is 50 wide gives x 125, used
    // unchanged as a screen point for raycasts and presses.
    static Vector2 Centre(GameObject* go) {
        const Rect r = go->GetComponent<RectTransform>()->GetWorldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Goes through the event system and not straight to the button, so whatever lies under that
    // point takes the press. Down and up come with no tick between them.
    static void Tap(GameObject* go) {
        const Vector2 at = Centre(go);
        EventSystem::PointerDown(at);
        EventSystem::PointerUp(at);
    }
    std::shared_ptr<SimulatedAdNetwork> network;
};

TEST_P(SimulatedAdViewTest, FullScreenAdCountsDownThenClosesByItsButton) {
    const AdCase& c = GetParam();
    const bool rewarded = c.format == MediationAdFormat::Rewarded;
    int rewards = 0, hidden = 0;
    // Counted for interstitials too, so that the checks below can show they grant nothing.
    network->rewarded.rewardReceived.Add(
        [&](const std::string&, const MediationReward&, const MediationAdInfo&) { ++rewards; });
    (rewarded ? network->rewarded : network->interstitial)
        .hidden.Add([&](const std::string&, const MediationAdInfo&) { ++hidden; });
    if (rewarded)
        network->LoadRewardedAd("ad");
    else
        network->LoadInterstitial("ad");
    Frames(30);
    ASSERT_TRUE(rewarded ? network->IsRewardedAdReady("ad") : network->IsInterstitialReady("ad"));
    if (rewarded)
        network->ShowRewardedAd("ad");
    else
        network->ShowInterstitial("ad");
    // Three frames are 0.05 s, which leaves about 1.95 s of the ad; the countdown must still read
    // 2.
    Frames(3);
    ASSERT_TRUE(network->isShowing());
    EXPECT_FALSE(network->closesByItself());
    // Found while it is still inactive and kept: the same object is expected to turn active when
    // the ad has played, and is then tapped.
    GameObject* close = Part("FullScreenAd/AdCloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->activeInHierarchy()) << "no way out while it plays";
    EXPECT_TRUE(Shows("2")) << "the countdown shows the seconds left";
    // It covers the screen: a tap anywhere lands on the ad, not on the game below.
    EXPECT_EQ(HitAt({5, 5}), "FullScreenAd");
    // The countdown lies over the ad's full-screen part, so at its centre the raycast must give
    // the countdown and not the part behind it.
    EXPECT_EQ(HitAt(Centre(Part("FullScreenAd/AdCountdown"))), "AdCountdown");

    // 125 frames on top of the 3 already run, so the two seconds are over with a few frames to
    // spare.
    Frames(int(kPlayTime * 60) + 5);
    EXPECT_TRUE(network->isShowing()) << "a window waits for the player";
    EXPECT_TRUE(close->activeInHierarchy());
    EXPECT_FALSE(Part("FullScreenAd/AdCountdown")->activeInHierarchy());
    // The reward comes when the ad has played out, before it is closed. The same check after the
    // tap shows that closing does not grant it again.
    EXPECT_EQ(rewards, rewarded ? 1 : 0);
    EXPECT_EQ(Shows("Test Ad\nReward granted"), rewarded);

    Tap(close);
    Frames(2);
    EXPECT_FALSE(network->isShowing());
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(Part("FullScreenAd")->activeInHierarchy());
    EXPECT_EQ(rewards, rewarded ? 1 : 0);
}

// Rects have y up: the banner's bottom edge is at 0, and the rectangle's top edge, y plus height,
// is at the screen's height. At 640 x 360 the banner's centre is at x 320 and the rectangle's
// corner at 640, 360.
TEST_P(SimulatedAdViewTest, BannersAndRectanglesSitAtTheirPositionsWhileShown) {
    const AdCase& c = GetParam();
    network->CreateBanner("banner", AdViewPosition::BottomCenter);
    network->CreateMRec("mrec", AdViewPosition::TopRight);
    network->ShowBanner("banner");
    network->ShowMRec("mrec");
    Frames(30);
    GameObject* banner = Part("Banner banner");
    GameObject* mrec = Part("MRec mrec");
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(mrec, nullptr);
    EXPECT_TRUE(Shows("Test Banner"));
    const Rect b = banner->GetComponent<RectTransform>()->GetWorldRect();
    const Rect m = mrec->GetComponent<RectTransform>()->GetWorldRect();
    EXPECT_NEAR(b.x + b.width / 2, c.width / 2.0f, 1);
    EXPECT_NEAR(b.y, 0, 1);
    EXPECT_NEAR(m.x + m.width, float(c.width), 1);
    EXPECT_NEAR(m.y + m.height, float(c.height), 1);
    // Sizes scale with the screen like the rest of the UI (300 x 250 at 1280 x 720).
    EXPECT_NEAR(m.width / m.height, 300.0f / 250.0f, 0.01f);
    // Hiding has to leave the banner's object in place, since the pointer taken above is read
    // again, and must not touch the rectangle.
    network->HideBanner("banner");
    Frames(2);
    EXPECT_FALSE(banner->activeInHierarchy());
    EXPECT_FALSE(Shows("Test Banner"));
    EXPECT_TRUE(mrec->activeInHierarchy());
}

const AdCase kAdCases[] = {
    {"Interstitial", MediationAdFormat::Interstitial, 1280, 720},
    {"Rewarded", MediationAdFormat::Rewarded, 1280, 720},
    {"RewardedSmallWindow", MediationAdFormat::Rewarded, 640, 360},
    {"InterstitialTallWindow", MediationAdFormat::Interstitial, 720, 1280},
};
// The name becomes part of the test's name, so each row's must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Ads, SimulatedAdViewTest, ::testing::ValuesIn(kAdCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
