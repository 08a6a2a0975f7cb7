// The rewarded coin panel: one video request per press, 2000 coins on "success" only, the
// balance text refreshed.
#include "GameAdsTest.h"
#include "engine/ui/Text.h"
#include "game/ads/QuillRewardedAd.h"

namespace quill::test {
namespace {

using Said = RewardedSaid;
// `pays` is true only where the service reports a reward; closing the video or failing to show or
// load it must leave the balance alone.
struct RewardCase {
    const char* name;
    bool ready;
    int presses;
    std::vector<Said> service;  // what the service reports after the presses
    bool pays;
};
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class CoinPanelTest : public GameAdsTest {
protected:
    // The base set-up has to come first, as the objects below need its world. The panel is never
    // handed the text, so it has to find the balance by the object name "UserEarningText";
    // renaming that object here would break the refresh.
    void SetUp() override {
        GameAdsTest::SetUp();
        PlayerPrefs::SetInt("PlayerEarning", kStart);
        balance = GameObject::Create("UserEarningText")->AddComponent<Text>();
        balance->text = std::to_string(kStart);
        coinPanel = GameObject::Create("QuillRewardedAdDialog")->AddComponent<QuillRewardedAd>();
    }
    void Report(Said s) { ReportRewarded(s); }

    static constexpr int kStart = 100;
    Text* balance = nullptr;
    QuillRewardedAd* coinPanel = nullptr;
};

class CoinPanel : public CoinPanelTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(CoinPanel, PaysOnceOnSuccessAndNeverOtherwise) {
    const RewardCase& c = GetParam();
    if (c.ready) Ready(rewardedId());
    for (int i = 0; i < c.presses; ++i) coinPanel->ShowRewardedAd();
    // Three presses on a ready unit still give a count of 1, because the presses after the first
    // find the panel waiting for its video.
    EXPECT_EQ(service->Count(Call("ShowRewardedAd", rewardedId())), c.ready ? 1u : 0u)
        << "one video per request, however often it is pressed";
    // With no video ready nothing is pending, so the panel must not be left waiting, or later
    // presses would be ignored.
    EXPECT_EQ(coinPanel->waitingForVideo(), c.ready);
    for (Said s : c.service) Report(s);

    // A paying row ends at 100 + 2000 = 2100 in both the saved value and the text. The `Closed`
    // that follows `Reward` must not add a second 2000.
    const int expected = kStart + (c.pays ? QuillRewardedAd::kReward : 0);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), expected);
    EXPECT_EQ(balance->text, std::to_string(expected));
    EXPECT_FALSE(coinPanel->waitingForVideo()) << "ready for the next press";
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, CoinPanel,
    ::testing::Values(RewardCase{"reward_then_closed", true, 1, {Said::Reward, Said::Closed}, true},
                      RewardCase{"closed_without_reward", true, 1, {Said::Closed}, false},
                      RewardCase{"display_failed", true, 1, {Said::DisplayFailed}, false},
                      RewardCase{"load_failed", true, 1, {Said::LoadFailed}, false},
                      RewardCase{"no_video_loaded", false, 1, {}, false},
                      RewardCase{
                          "pressed_three_times", true, 3, {Said::Reward, Said::Closed}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinPanelTest, EachWatchedVideoPaysAgain) {
    Ready(rewardedId());
    // The balance goes from 100 to 2100 and then 4100, which shows that the waiting state is
    // cleared after each video.
    for (int video = 1; video <= 2; ++video) {
        coinPanel->CallMethod("ShowRewardedAd");
        Report(Said::Reward);
        Report(Said::Closed);
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), kStart + video * QuillRewardedAd::kReward);
    }
}

TEST_F(CoinPanelTest, AVideoEndingAfterThePanelWentStillPays) {
    Ready(rewardedId());
    coinPanel->ShowRewardedAd();
    // The panel is destroyed while its video is still running, so the pending callback must be
    // able to pay without the panel's object.
    Destroy(coinPanel->gameObject());
    Frames(1);
    Report(Said::Reward);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), kStart + QuillRewardedAd::kReward);
    EXPECT_EQ(balance->text, std::to_string(kStart + QuillRewardedAd::kReward));
}

TEST_F(CoinPanelTest, TheGrantIsWrittenEvenWithoutABalanceText) {
    Destroy(balance->gameObject());
    Frames(1);
    // Called directly, with no video, to test the grant alone: the saved balance must rise even
    // though there is no text to refresh.
    coinPanel->onRewardedVideoFinished();
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), kStart + QuillRewardedAd::kReward);

    // Now the lookup by name succeeds but the component is missing, a different case from no
    // object at all. The grant is still saved, bringing the total to 100 + 2 * 2000 = 4100, and
    // exactly one line is logged.
    GameObject::Create("UserEarningText");  // no Text on it
    lines.clear();
    coinPanel->onRewardedVideoFinished();
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), kStart + 2 * QuillRewardedAd::kReward);
    EXPECT_EQ(lines.size(), 1u) << "a balance object without a text is reported";
}

// Closing only hides the panel: it asks the service for nothing and pays nothing.
TEST_F(CoinPanelTest, CloseTakesThePanelDownAndLeavesTheBalance) {
    coinPanel->CallMethod("Close");
    EXPECT_FALSE(coinPanel->gameObject()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), kStart);
    EXPECT_EQ(service->calls, Strings{});
}

}  // namespace
}  // namespace quill::test
