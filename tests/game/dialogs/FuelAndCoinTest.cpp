// The fuel panel's purchase rules and the rewarded coin offer.
#include "DialogScene.h"

namespace quill::test::dialogs {
namespace {

// The fields from earning to fillingText are checked after the presses and before "Fill"; the last
// two are checked after it.
struct FuelCase {
    const char* name;
    int balance;
    std::vector<std::string> presses;  // before the panel closes
    int earning;
    int amount;
    // Rises by 5 for every 100 bought: an amount of 200 gives 10 and 2000 gives the full 100.
    float gauge;
    std::string balanceText;
    std::string fillingText;
    int storedAfterFill;  // "Fill" pressed last
    bool sound;
};
void PrintTo(const FuelCase& c, std::ostream* os) {
    *os << c.name;
}

class Fuel : public DialogScene {
protected:
    void SetUp() override {
        DialogScene::SetUp();
        GameObject* holder = Child(scene, "FuelDialog");
        sound = holder->AddComponent<AudioSource>();
        sound->playOnAwake = false;
        // Set to true on purpose, so the test can see that opening the panel turns looping off.
        sound->loop = true;
        GameObject* go = Child(holder, "FuelPanel", false);
        panel = go->AddComponent<FuelDialogScript>();
        panel->userEarningText = MakeText(go, "UserEarningText");
        panel->fuelFillingText = MakeText(go, "FuelFillingText");
        panel->audioSource = sound;
        panel->fuelRefill = AudioClip::Synth("refill", AudioClip::Wave::Sine, 0.5f, 440);
        coinPanel = Child(scene, "QuillRewardedAdDialog", false);
        panel->quillRewardedAdDialog = coinPanel;
    }
    void Open(int balance) {
        // Stored before "Open" because the panel takes its working balance from there.
        PlayerPrefs::SetInt("PlayerEarning", balance);
        panel->Buttons("Open");
    }
    AudioSource* sound = nullptr;
    FuelDialogScript* panel = nullptr;
    GameObject* coinPanel = nullptr;
};

class FuelRules : public Fuel, public ::testing::WithParamInterface<FuelCase> {};

// The presses change only the panel's own numbers. "Fill" then closes the panel, restores the time
// scale, stores the new balance and sets earning and fuelAmount back to 0. The refill sound plays
// only if something was bought.
TEST_P(FuelRules, BuysInStepsOf100AndChargesOnlyOnFill) {
    const FuelCase& c = GetParam();
    Open(c.balance);
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);
    EXPECT_FALSE(sound->loop);
    for (const std::string& press : c.presses) panel->Buttons(press);
    EXPECT_EQ(panel->earning, c.earning);
    EXPECT_EQ(panel->fuelAmount, c.amount);
    EXPECT_FLOAT_EQ(panel->tempFuel, c.gauge);
    EXPECT_EQ(panel->userEarningText->text, c.balanceText);
    EXPECT_EQ(panel->fuelFillingText->text, c.fillingText);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), c.balance) << "nothing charged before Fill";

    panel->Buttons("Fill");
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), c.storedAfterFill);
    EXPECT_EQ(sound->isPlaying(), c.sound);
    EXPECT_EQ(panel->earning, 0);
    EXPECT_EQ(panel->fuelAmount, 0);
}

// One press more than the gauge can take: twenty bring the amount to 2000, and the last must be
// refused although 3000 is still left to spend.
const std::vector<std::string> kTwentyOnePlus(21, "Plus");

// There are two limits, money and gauge. With 250, two presses leave 50, so the third changes no
// number and only turns the text into "Max 200". With 99 even the first press is refused. With
// 5000 the gauge stops the buying at 2000, leaving 3000.
INSTANTIATE_TEST_SUITE_P(
    Purchases, FuelRules,
    ::testing::Values(
        FuelCase{"opened", 250, {}, 250, 0, 0, "$250", "0", 250, false},
        FuelCase{"two_plus", 250, {"Plus", "Plus"}, 50, 200, 10, "$50", "200", 50, true},
        FuelCase{"third_plus_at_the_limit",
                 250,
                 {"Plus", "Plus", "Plus"},
                 50,
                 200,
                 10,
                 "$50",
                 "Max 200",
                 50,
                 true},
        FuelCase{"minus_with_nothing_bought", 250, {"Minus"}, 250, 0, 0, "$250", "0", 250, false},
        FuelCase{"plus_then_minus", 250, {"Plus", "Minus"}, 250, 0, 0, "250", "0", 250, false},
        FuelCase{"too_poor", 99, {"Plus"}, 99, 0, 0, "$99", "Max 0", 99, false},
        FuelCase{"gauge_full_after_twenty", 5000, kTwentyOnePlus, 3000, 2000, 100, "$3000",
                 "Max 2000", 3000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The single "Plus" raises the gauge to 5, and cancelling does not take that back. The amount and
// the shown balance do start afresh when the panel opens again.
TEST_F(Fuel, CancelClosesWithoutChargingAndTheGaugeStays) {
    Open(1000);
    panel->Buttons("Plus");
    panel->Buttons("Cancel");
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), 1000);
    EXPECT_FLOAT_EQ(panel->tempFuel, 5) << "the gauge keeps its value between openings";
    Open(1000);
    EXPECT_EQ(panel->fuelAmount, 0);
    EXPECT_EQ(panel->userEarningText->text, "$1000");
}

TEST_F(Fuel, FreeCashOpensTheCoinPanelOnTop) {
    Open(0);
    panel->Buttons("FreeCash");
    EXPECT_TRUE(coinPanel->activeSelf());
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // An empty button name is ignored and must not close the panel.
    panel->Buttons("");
    EXPECT_TRUE(panel->gameObject()->activeSelf());
}

class Coin : public DialogScene {
protected:
    // The component is added while the object is off, so its wait begins with SetActive and the
    // tests know the moment it starts.
    RewardedVideoCoin* Offer() {
        GameObject* go = Child(scene, "RewardedVideoCoin", false);
        auto* offer = go->AddComponent<RewardedVideoCoin>();
        go->SetActive(true);
        return offer;
    }
};

TEST_F(Coin, ALoadedVideoIsShownAfterOneSecondAndPaysItsCoins) {
    PlayerPrefs::SetInt("PlayerEarning", 40);
    VideoReady();
    RewardedVideoCoin* offer = Offer();
    Frames(1);  // started
    // The two runs bracket the one-second wait: nothing may be shown after 0.95 s, and the next
    // 0.1 s carries the clock past the second.
    RunFor(0.95);
    EXPECT_EQ(VideosShown(), 0u);
    RunFor(0.1);
    EXPECT_EQ(VideosShown(), 1u);
    EXPECT_TRUE(offer->asked());
    VideoWatched();
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), 40 + RewardedVideoCoin::kCoins);
    EXPECT_TRUE(Logged("Earned Extra Coins"));
    RunFor(5);
    EXPECT_EQ(VideosShown(), 1u) << "one video per start";
}

TEST_F(Coin, PollsUntilAVideoLoadsAndPaysNothingForAnEarlyClose) {
    RewardedVideoCoin* offer = Offer();
    // Several checks go by without a video. asked() has to stay false through them, otherwise the
    // offer would be used up before it could be shown.
    RunFor(4.5);
    EXPECT_FALSE(offer->asked());
    VideoReady();
    // One more second is enough for the next check to find the video that has just loaded.
    RunFor(1);
    EXPECT_EQ(VideosShown(), 1u);
    VideoClosedEarly();
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), 0);
    EXPECT_TRUE(Logged("Rewarded Vide Fail"));
}

TEST_F(Coin, ReactivatingDoesNotAskAgain) {
    RewardedVideoCoin* offer = Offer();
    RunFor(2);
    offer->gameObject()->SetActive(false);
    // The video becomes ready while the object is off, so a wait that started again on
    // reactivation would show it within the three seconds and fail the test.
    VideoReady();
    offer->gameObject()->SetActive(true);
    RunFor(3);
    EXPECT_EQ(VideosShown(), 0u) << "the wait stopped with the object and is not started again";
}

}  // namespace
}  // namespace quill::test::dialogs
