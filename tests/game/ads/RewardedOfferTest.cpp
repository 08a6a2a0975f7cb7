// The rewarded offer behind a menu button: one video request per press, its event run once on
// "success" only, ready for the next press afterwards.
#include "GameAdsTest.h"
#include "game/ads/RewardedOffer.h"

namespace quill::test {
namespace {

using OfferSaid = RewardedSaid;
// `rewards` is a count and not a flag, so a row also fails when the event runs twice for one
// video.
struct OfferCase {
    const char* name;
    bool ready;
    int presses;
    std::vector<OfferSaid> service;  // what the service reports after the presses
    int rewards;                     // times onRewarded ran
};
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class OfferTest : public GameAdsTest {
protected:
    void SetUp() override {
        GameAdsTest::SetUp();
        offer = GameObject::Create("FreeCoins")->AddComponent<RewardedOffer>();
        // Stands in for whatever a menu hooks up to the offer; counting the runs is the only way
        // the test sees a reward.
        offer->onRewarded.AddListener([this] { ++rewards; });
    }
    RewardedOffer* offer = nullptr;
    int rewards = 0;
};

class Offer : public OfferTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(Offer, RewardsOnceOnSuccessAndNeverOtherwise) {
    const OfferCase& c = GetParam();
    if (c.ready) Ready(rewardedId());
    // Called by name, so `Watch` must stay reachable through reflection under this exact name.
    for (int i = 0; i < c.presses; ++i) offer->CallMethod("Watch");
    EXPECT_EQ(service->Count(Call("ShowRewardedAd", rewardedId())), c.ready ? 1u : 0u)
        << "one video per request, however often it is pressed";
    // The offer waits only when a video was really requested; with none ready it must be free
    // again at once.
    EXPECT_EQ(offer->waitingForVideo(), c.ready);
    for (OfferSaid s : c.service) ReportRewarded(s);
    // For "pressed_three_times" three presses lead to one request, and `Reward` followed by
    // `Closed` runs the event once, so the expected count is 1.
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_FALSE(offer->waitingForVideo()) << "ready for the next press";
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, Offer,
    ::testing::Values(
        OfferCase{"reward_then_closed", true, 1, {OfferSaid::Reward, OfferSaid::Closed}, 1},
        OfferCase{"closed_without_reward", true, 1, {OfferSaid::Closed}, 0},
        OfferCase{"display_failed", true, 1, {OfferSaid::DisplayFailed}, 0},
        OfferCase{"load_failed", true, 1, {OfferSaid::LoadFailed}, 0},
        OfferCase{"no_video_loaded", false, 1, {}, 0},
        OfferCase{"pressed_three_times", true, 3, {OfferSaid::Reward, OfferSaid::Closed}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
