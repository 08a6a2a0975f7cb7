// The gateway and the coin panel frame by frame over the simulated ad network, with the
// shipped gateway template: what a player sees, at play speed and with the game frozen.
#include "GameAdsTest.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/ads/BannerOnEnable.h"
#include "game/ads/DisableAds.h"
#include "game/ads/QuillRewardedAd.h"

namespace quill::test {
namespace {

class OverTheNetwork : public GameAdsTest {
protected:
    void SetUp() override {
        GameAdsTest::SetUp();
        SimulatedAdNetworkSettings settings;
        settings.fillRate = 1;
        settings.latency = kLatency;
        settings.playTime = kPlayTime;
        network = std::make_shared<SimulatedAdNetwork>(settings);
        MediationService::Install(network);
        VornixMax::Reset();  // off the scripted service, onto the network
        VornixMax::LoadAdSettings();

        GameObject* tpl = Resources::Load("Ads/AdGateway");
        ASSERT_NE(tpl, nullptr);
        gateway = Instantiate(tpl)->GetComponent<ConfigManager>();
        ASSERT_NE(gateway, nullptr);
        ASSERT_NE(AdManager::Instance.get(), nullptr);
        ASSERT_NE(gateway->AdLoadingPanel.get(), nullptr);
        panel = gateway->AdLoadingPanel;
        ASSERT_NE(panel->GetComponent<DisableAds>(), nullptr);
        ASSERT_FALSE(panel->activeSelf());
        VornixMax::InitializeAds();
    }

    // Frames until `done`, at most `limit` real seconds; the real seconds it took.
    double Until(const std::function<bool()>& done, double limit = 30) {
        int frames = 0;
        while (!done() && frames < limit / kFrame) {
            Frames(1);
            ++frames;
        }
        EXPECT_TRUE(done()) << "not done after " << limit << " s";
        return frames * kFrame;
    }

    static constexpr double kLatency = 0.5;
    static constexpr double kPlayTime = 2;
    std::shared_ptr<SimulatedAdNetwork> network;
    ConfigManager* gateway = nullptr;
};

TEST_F(OverTheNetwork, ThePanelCoversTheScreenUntilTheInterstitialOpensEvenWhenFrozen) {
    gateway->ShowAdLoadingPanel = true;  // as the remote fetch may set it
    gateway->TimeToShowInter = 30;
    gateway->Count = 30;
    GameObject::Create("Menu")->AddComponent<BannerOnEnable>();
    Until([] { return VornixMax::isBannerShowing() && VornixMax::IsInterstetialAdReady(); });

    Time::timeScale = 0.001f;  // a failure dialog asks as it opens
    gateway->ShowInterstitial();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(VornixMax::isBannerShowing()) << "the panel keeps the banner off";
    const double waited = Until([&] { return !panel->activeSelf(); });
    EXPECT_LT(waited, kPlayTime) << "down once the ad opens, not when it closes";
    EXPECT_TRUE(network->isShowing());
    EXPECT_TRUE(VornixMax::isBannerShowing());
    EXPECT_LT(gateway->Count, 0.01f) << "the next interval counts from the opening";

    // Closed, the unit loads again; a request now is held back by the interval.
    Until([&] { return !network->isShowing() && VornixMax::IsInterstetialAdReady(); });
    gateway->ShowInterstitial();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(network->isShowing());
}

TEST_F(OverTheNetwork, TheCoinPanelPaysForAWatchedVideoOnly) {
    PlayerPrefs::SetInt("PlayerEarning", 100);
    GameObject::Create("UserEarningText")->AddComponent<Text>();
    auto* coins = GameObject::Create("QuillRewardedAdDialog")->AddComponent<QuillRewardedAd>();
    Time::timeScale = 0.01f;  // the fuel panel is up
    for (bool reward : {true, false}) {
        SCOPED_TRACE(reward ? "watched" : "closed without the reward");
        SimulatedAdNetwork::ScriptAll({true, reward, kLatency});
        Until([] { return VornixMax::IsRewardedAdReady(); });
        const int before = PlayerPrefs::GetInt("PlayerEarning");
        coins->ShowRewardedAd();
        EXPECT_TRUE(coins->waitingForVideo());
        Until([&] { return !coins->waitingForVideo(); });
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"),
                  before + (reward ? QuillRewardedAd::kReward : 0));
        Until([&] { return !network->isShowing(); });
    }
}

}  // namespace
}  // namespace quill::test
