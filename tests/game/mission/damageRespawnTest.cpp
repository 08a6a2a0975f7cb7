/*
 * Checks how many free respawns the button grants and what brings the count back. The fixture
 * wires the component while its panel is inactive, then activates the panel, which sets the count
 * to 3 and writes the label. Tests press through RespawnMyCar, deliver ad results through
 * RewardedCallBack, and read back the count, the label's styled text, the offer dialog and the
 * captured log. The shared scene must be opened first, because the fixture fills lists on the
 * controller it creates.
 */
#include <gtest/gtest.h>

#include "damageScene.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/mission/RespawnCar.h"

namespace quill::test::damage {
namespace {

class DamageRespawn : public DamageScene {
protected:
    void SetUp() override {
        DamageScene::SetUp();
        // Creates `game`, so it has to run before the loop pushes mission holders into that
        // controller.
        OpenScene();
        for (int i = 0; i < 2; ++i) {
            GameObject* holder = GameObject::Create("Challenge" + std::to_string(i));
            holder->SetActive(false);
            game->challengeMissions.push_back(holder);
        }
        GameManager::Instance().challengeMissionNumber = 1;
        panel = GameObject::Create("RespawnPanel");
        // Inactive before the component is added, so the label and the dialog are assigned by the
        // time activation runs its code.
        panel->SetActive(false);
        label = GameObject::Create("RespawnButton")->AddComponent<Text>();
        offer = Dialog("RespawnAdOffer");
        respawn = panel->AddComponent<RespawnCar>();
        respawn->resetCountText = label;
        respawn->rewardAdDialog = offer;
        // Starts from 0 so that the 3 seen later can only come from the activation below.
        respawn->resetCount = 0;
        panel->SetActive(true);
    }
    // The count as the button shows it, read back from its styled runs.
    std::string Shown() const {
        // Parses the same colour name instead of hard-coding a value, so the check follows
        // whatever the parser takes "green" to be.
        const Color green = RichText::Parse("<color=green>x</color>", {})[0].style.color;
        for (const RichText::Run& r : label->Runs())
            if (r.text.front() == '(') {
                EXPECT_EQ(r.style.color, green);
                EXPECT_EQ(r.style.size, 60);
                return r.text;
            }
        // With no run opening on a parenthesis the result is empty, which fails a comparison with
        // text such as "(3)".
        return "";
    }

    GameObject* panel = nullptr;
    Text* label = nullptr;
    GameObject* offer = nullptr;
    RespawnCar* respawn = nullptr;
};

TEST_F(DamageRespawn, TheLabelIsRespawnOverTheCountInGreenRichText) {
    EXPECT_EQ(RespawnCar::Label(3), "RESPAWN\n<color=green><size=60>(3)</size></color>");
    // The count is a float: a fraction is kept, while a whole number prints without a decimal
    // point.
    EXPECT_EQ(RespawnCar::Label(2.5f), "RESPAWN\n<color=green><size=60>(2.5)</size></color>");
    EXPECT_EQ(label->PlainText(), "RESPAWN\n(3)");
    EXPECT_EQ(Shown(), "(3)");
}

TEST_F(DamageRespawn, ThreeRespawnsThenEveryPressOffersTheAd) {
    EXPECT_EQ(respawn->resetCount, 3) << "renewed when the panel came up";
    for (const char* shown : {"(2)", "(1)", "(0)"}) {
        respawn->RespawnMyCar();
        EXPECT_EQ(Shown(), shown);
        EXPECT_FALSE(offer->activeSelf());
    }
    // The count goes on falling below zero. The offer is closed before both presses, so it is the
    // press itself that must open it again.
    for (float left : {-1.0f, -2.0f}) {
        offer->SetActive(false);
        respawn->RespawnMyCar();
        EXPECT_TRUE(offer->activeSelf());
        EXPECT_EQ(respawn->resetCount, left);
        EXPECT_EQ(Shown(), "(0)") << "the text keeps the last count shown";
    }
    // The reward sets the count rather than adding to it: from -2, adding 3 would give 1.
    respawn->RewardedCallBack("success", "gained", 100);
    EXPECT_EQ(respawn->resetCount, 3);
    EXPECT_EQ(Shown(), "(3)");
    offer->SetActive(false);
    respawn->RespawnMyCar();
    EXPECT_EQ(Shown(), "(2)");
    EXPECT_FALSE(offer->activeSelf());
}

struct RewardCase {
    // Also serves as the test name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* status;
    bool renews;
    bool failLine;
};
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.status;
}

class DamageRespawnReward : public DamageRespawn,
                            public ::testing::WithParamInterface<RewardCase> {};

TEST_P(DamageRespawnReward, OnlyACompletedAdRenewsTheCount) {
    // Four presses take 3 down to -1, so a count left alone cannot be mistaken for a renewed one.
    for (int i = 0; i < 4; ++i) respawn->RespawnMyCar();
    // Drops the lines logged during setup and the presses, leaving only what the callback logs.
    lines.clear();
    respawn->RewardedCallBack(GetParam().status, "gained", 100);
    EXPECT_EQ(respawn->resetCount, GetParam().renews ? 3.0f : -1.0f);
    EXPECT_TRUE(Logged(std::string("Success Status ") + GetParam().status));
    EXPECT_EQ(Logged("Rewarded Vide Fail"), GetParam().failLine);
}

// The third status is neither word: it must not renew the count, yet it logs no failure line
// either, so the two outcomes are not simple opposites.
INSTANTIATE_TEST_SUITE_P(Statuses, DamageRespawnReward,
                         ::testing::Values(RewardCase{"success", true, false},
                                           RewardCase{"fail", false, true},
                                           RewardCase{"succeeded", false, false}),
                         [](const auto& info) { return std::string(info.param.status); });

// The ad kit was reset in setup and no video is loaded. The result is checked right after the
// call, without a frame in between, so the failure has to arrive before the call returns.
TEST_F(DamageRespawn, WithNoVideoReadyTheOfferFailsAndTheCountStays) {
    for (int i = 0; i < 4; ++i) respawn->RespawnMyCar();
    lines.clear();
    respawn->WatchVideoToGetMoreChance();
    EXPECT_TRUE(Logged("Success Status fail"));
    EXPECT_TRUE(Logged("Rewarded Vide Fail"));
    EXPECT_EQ(respawn->resetCount, -1);
}

TEST_F(DamageRespawn, APanelComingUpAgainRenewsTheCount) {
    respawn->RespawnMyCar();
    respawn->RespawnMyCar();
    // Two presses have left 1. Switching the panel off and on must bring back 3, as the first
    // activation did.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(respawn->resetCount, 3);
    EXPECT_EQ(Shown(), "(3)");
}

}  // namespace
}  // namespace quill::test::damage
