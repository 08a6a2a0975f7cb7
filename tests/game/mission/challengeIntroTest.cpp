#include "challengeScene.h"

namespace quill::test::challenge {
namespace {

class ChallengeIntro : public ChallengeScene {};

// The level the menus chose comes up in its intro; the others stay as they are.
TEST_F(ChallengeIntro, TheChosenChallengeStartsInItsIntro) {
    for (int i = 0; i < 3; ++i) AddChallenge({.props = 2, .animatorSpeed = 4.0f + float(i)});
    StartChallenge(1);
    auto* c = controller->challengeMissions[1]->GetComponent<NChallengeControl>();

    EXPECT_FALSE(controller->challengeMissions[0]->activeSelf());
    EXPECT_TRUE(controller->challengeMissions[1]->activeSelf());
    EXPECT_FALSE(controller->challengeMissions[2]->activeSelf());
    EXPECT_EQ(controller->nChallengeControl.get(), c);
    EXPECT_EQ(NChallengeControl::Instance.get(), c) << "the last one created is the live one";
    EXPECT_TRUE(controller->missions.empty()) << "no story mission is touched";

    // Intro: director on, animator at its speed, follow camera and controls off.
    EXPECT_TRUE(c->camBrain->activeSelf());
    EXPECT_FLOAT_EQ(c->anim->speed, 5.0f);
    EXPECT_FALSE(kestroCam->activeSelf());
    EXPECT_FALSE(kestroControls->activeSelf());

    // The parking point is placed and shown, the car waits at its spawn place.
    EXPECT_TRUE(c->carParkingObj->activeSelf());
    EXPECT_TRUE(SamePose(c->carParkingObj->transform(), c->carParkingSpawnPoint.get()));
    ASSERT_TRUE(c->tempCar);
    EXPECT_EQ(c->tempCar.get(), CloneOf(c->car));
    EXPECT_TRUE(SamePose(c->tempCar->transform(), c->spawnPoints.get()));
}

// Props go under a fresh root "DataHolder", one log line per prop; none still makes the holder.
TEST_F(ChallengeIntro, PropsAreLaidOutUnderAFreshDataHolder) {
    for (int props : {0, 1, 3}) {
        SCOPED_TRACE("props " + std::to_string(props));
        TearDown();
        SetUp();
        lines.clear();
        NChallengeControl* c = AddChallenge({.props = props});
        StartChallenge(0);

        ASSERT_TRUE(c->dataHolder);
        EXPECT_EQ(c->dataHolder->name, "DataHolder");
        EXPECT_EQ(c->dataHolder->transform()->parent(), nullptr);
        EXPECT_EQ(c->dataHolder->transform()->childCount(), props);
        for (int i = 0; i < props; ++i) {
            GameObject* prop = CloneOf(c->probs[size_t(i)]);
            ASSERT_NE(prop, nullptr);
            EXPECT_EQ(prop->transform()->parent(), c->dataHolder->transform());
            EXPECT_TRUE(SamePose(prop->transform(), c->probsSpawnPoints[size_t(i)].get()));
        }
        EXPECT_EQ(Count("TTT  Challenge 0"), props);
    }
}

// Controls come on one second of game time after the end of the intro, never before.
TEST_F(ChallengeIntro, ControlsComeOnASecondAfterActivateControls) {
    NChallengeControl* c = AddChallenge();
    StartChallenge(0);
    RunFor(2);  // some of the intro
    EXPECT_FALSE(kestroControls->activeSelf());

    const double called = Time::time;
    c->ActivateControls();
    RunFor(1 - 2 * core::kFrame);
    EXPECT_FALSE(kestroControls->activeSelf());
    EXPECT_FALSE(kestroCam->activeSelf());
    EXPECT_FALSE(Logged("Activiting"));
    ASSERT_TRUE(RunUntil([&] { return kestroControls->activeSelf(); }, 0.5));
    EXPECT_NEAR(Time::time - called, 1.0, core::kFrame + 1e-9);

    EXPECT_TRUE(kestroCam->activeSelf());
    EXPECT_FALSE(c->missionCam->activeSelf());
    EXPECT_FALSE(c->camBrain->activeSelf());
    EXPECT_EQ(follow->cameraTarget(), c->tempCar.get());
    EXPECT_TRUE(Logged("Activiting"));
}

// The intro dialog's skip reaches this holder's "CM vcam1" transition, which hands over.
TEST_F(ChallengeIntro, SkippingTheIntroHandsOverThroughTheHoldersTransition) {
    PlayerPrefs::SetInt("IsChallengeFirstTime", 6676);
    AddChallenge();
    NChallengeControl* c = AddChallenge();
    NChallengeDialog* dialog = IntroDialog(c);
    StartChallenge(1);
    auto* intro = c->missionCam->GetComponent<BlackScreenAnim>();
    intro->EnableChallengeObjectDialog();  // the intro animation shows it
    RunFor(5.1);
    ASSERT_TRUE(dialog->skipButton->activeSelf());

    dialog->SkipCinematic();
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    EXPECT_TRUE(intro->resetButton->activeSelf());
    EXPECT_FALSE(kestroControls->activeSelf());
    RunFor(1 + core::kFrame);
    EXPECT_TRUE(kestroControls->activeSelf());
    EXPECT_EQ(follow->cameraTarget(), c->tempCar.get());
}

// A respawn in the intro puts the car back although nobody can drive yet.
TEST_F(ChallengeIntro, ResetCarDuringTheIntroMovesTheCarBack) {
    NChallengeControl* c = AddChallenge();
    StartChallenge(0);
    c->tempCar->transform()->SetPositionAndRotation({7, 0, -12}, Quaternion::Euler({0, 170, 0}));
    c->ResetCar();
    EXPECT_TRUE(SamePose(c->tempCar->transform(), c->spawnPoints.get()));
    EXPECT_FALSE(kestroControls->activeSelf());
}

// The respawn button's presses reach this challenge's ResetCar while the count lasts.
TEST_F(ChallengeIntro, RespawnButtonPutsTheCarBackWhileItsCountLasts) {
    AddChallenge();
    NChallengeControl* c = AddChallenge();
    StartChallenge(1);
    GameObject* panel = Child(scene, "RespawnPanel", false);
    auto* respawn = panel->AddComponent<RespawnCar>();
    respawn->rewardAdDialog = Child(scene, "MoreRespawns", false);
    panel->SetActive(true);

    for (int press = 1; press <= 4; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        const Vector3 away{float(press), 0, 55};
        c->tempCar->transform()->SetPosition(away);
        respawn->RespawnMyCar();
        if (press <= 3) {
            EXPECT_TRUE(Near(c->tempCar->transform()->position(), c->spawnPoints->position()));
        } else {
            EXPECT_TRUE(Near(c->tempCar->transform()->position(), away));
            EXPECT_TRUE(respawn->rewardAdDialog->activeSelf());
        }
    }
}

// No countdown in a challenge: time over cannot happen however long it takes.
TEST_F(ChallengeIntro, NoCountdownRuns) {
    NChallengeControl* c = AddChallenge();
    StartChallenge(0);
    c->ActivateControls();
    RunFor(130);
    EXPECT_FALSE(controller->isTimeStart);
    EXPECT_FALSE(timeOverDialog->activeSelf());
    EXPECT_EQ(timerText->text, "");
}

}  // namespace
}  // namespace quill::test::challenge
