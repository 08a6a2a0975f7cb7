// The mission-complete dialog: the reward paid and doubled once, the progress keys and the mode
// switch, the Dog demo, the last open challenge, and "Next".
#include "DialogScene.h"

namespace quill::test::dialogs {
namespace {

class MissionComplete : public DialogScene {
protected:
    void SetUp() override {
        DialogScene::SetUp();
        // Built before the controller starts, so the dialog is complete when the controller wakes.
        dialog = BuildMissionComplete();
        timerText->text = "01:23";
        // Three missions let the "Next" test tell one step forward from two. StartWithAMission
        // adds none of its own, as the list is no longer empty.
        for (int i = 0; i < 3; ++i) AddMission({});
        StartWithAMission();
    }
    // The controller opens the dialog as a mission is won.
    void Win(const std::string& mode, int mission, int reward = 250) {
        GameManager& gm = GameManager::Instance();
        gm.gameMode = mode;
        gm.missionNumber = mission;
        gm.mission_reward = reward;
        controller->EnableMissionCompleteDialog();
    }
    int Coins() const { return PlayerPrefs::GetInt("PlayerEarning"); }
    bool NextShown() const { return dialog->nextButton->activeSelf(); }

    MissionCompletedDialog* dialog = nullptr;
};

// The opening pays 250 on top of 1000. The video pays the same 250 again, which makes 1500, and
// the text changes to the doubled 500$.
TEST_F(MissionComplete, PaysTheRewardAndAVideoDoublesItOnce) {
    PlayerPrefs::SetInt("PlayerEarning", 1000);
    Win("Sports", 0);
    EXPECT_EQ(dialog->youEarnedText->text, "250$");
    EXPECT_EQ(dialog->timeText->text, "01:23");
    EXPECT_EQ(Coins(), 1250);
    EXPECT_EQ(GameManager::Instance().missionNumber, 1);
    EXPECT_FALSE(dialog->resetButton->activeSelf());
    EXPECT_EQ(Time::timeScale, 1) << "the dialog does not freeze play";

    VideoReady();
    dialog->Buttons("WatchVideoAd");
    dialog->Buttons("WatchVideoAd");  // pressed again while the video plays
    // Both presses reach the service because no answer has come yet. What protects the balance is
    // that the doubling happens once, not that the second request is held back.
    EXPECT_EQ(VideosShown(), 2u);
    VideoWatched();  // one reward answers both requests
    EXPECT_EQ(dialog->youEarnedText->text, "500$");
    EXPECT_EQ(Coins(), 1500) << "the second reward is paid once";
    EXPECT_FALSE(dialog->rvButtonOld->GetComponent<Button>()->interactable());

    dialog->Buttons("WatchVideoAd");
    EXPECT_EQ(VideosShown(), 2u) << "no video once the offer is taken";
    EXPECT_EQ(Coins(), 1500);
}

TEST_F(MissionComplete, AVideoClosedEarlyOrMissingPaysNothing) {
    Win("Sports", 4);
    dialog->Buttons("WatchVideoAd");  // none loaded: "fail" at once
    VideoReady();
    dialog->Buttons("WatchVideoAd");
    VideoClosedEarly();
    EXPECT_EQ(Coins(), 250);
    EXPECT_EQ(dialog->youEarnedText->text, "250$");
    EXPECT_FALSE(dialog->rewardDoubled());
    EXPECT_TRUE(Logged("Rewarded Vide Fail"));
    EXPECT_TRUE(Logged("Success Status succeeded"));
    // Unknown and empty button names do nothing.
    dialog->Buttons("NoSuchButton");
    dialog->Buttons("");
    EXPECT_EQ(Coins(), 250);
}

// Only the button on show is disabled after the reward. The hidden old one stays interactable, so
// code that asks whether the offer is taken must look at the right button.
TEST_F(MissionComplete, TheNewRewardedButtonStandsInForTheOld) {
    gateway->ShowNewRvButton = true;
    Win("Sports", 0);
    EXPECT_FALSE(dialog->rvButtonOld->activeSelf());
    EXPECT_TRUE(dialog->rvButtonNew->activeSelf());
    VideoReady();
    dialog->Buttons("WatchVideoAd");
    VideoWatched();
    EXPECT_FALSE(dialog->rvButtonNew->GetComponent<Button>()->interactable());
    EXPECT_TRUE(dialog->rvButtonOld->GetComponent<Button>()->interactable());
}

// The two wins pay 250 each, which makes 500. The late answer belongs to the closed first opening
// and adds nothing; if it counted, it would double a win for which no video was watched. The video
// asked for in the second opening brings the balance to 750.
TEST_F(MissionComplete, ANewOpeningOffersTheVideoAgain) {
    Win("Sports", 0);
    VideoReady();
    dialog->Buttons("WatchVideoAd");
    missionCompleteDialog->SetActive(false);
    Win("Sports", 1);  // the answer to the first opening comes late
    VideoWatched();
    EXPECT_EQ(Coins(), 500) << "an answer meant for the last opening pays nothing";
    dialog->Buttons("WatchVideoAd");
    VideoWatched();
    EXPECT_EQ(Coins(), 750);
    EXPECT_EQ(dialog->youEarnedText->text, "500$");
}

// The button disabled by the first doubling must work again at the next opening, in both designs.
// Both rounds share one dialog, so state left over from the first would show in the second.
TEST_F(MissionComplete, AVideoTakenAtOneOpeningIsOfferedAgainAtTheNext) {
    for (bool newDesign : {false, true}) {
        SCOPED_TRACE(newDesign ? "new button" : "old button");
        gateway->ShowNewRvButton = newDesign;
        GameObject* rv = (newDesign ? dialog->rvButtonNew : dialog->rvButtonOld).get();
        Win("Sports", 0);
        VideoReady();
        dialog->Buttons("WatchVideoAd");
        VideoWatched();
        ASSERT_FALSE(rv->GetComponent<Button>()->interactable());
        missionCompleteDialog->SetActive(false);
        // Measured and not written as a constant, because the balance carries over: it is 500 here
        // in the first round and 1500 in the second.
        const int before = Coins();
        Win("Sports", 1);
        EXPECT_TRUE(rv->GetComponent<Button>()->interactable());
        VideoReady();
        dialog->Buttons("WatchVideoAd");
        VideoWatched();
        EXPECT_EQ(Coins(), before + 500) << "the win and its doubling";
        missionCompleteDialog->SetActive(false);
    }
}

struct ProgressCase {
    const char* name;
    std::string mode;
    int won;  // the mission number won
    // Progress keys stored before the win; each value is the number of the next mission open in
    // that mode.
    std::vector<std::pair<std::string, int>> before;
    std::string modeAfter;
    std::vector<std::pair<std::string, int>> after;  // -1: absent
};
void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class Progress : public MissionComplete, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, RecordsTheModesProgressAndOpensTheNextMode) {
    const ProgressCase& c = GetParam();
    // The keys have to be stored before Win, since the dialog compares them with the new progress
    // as it opens.
    for (auto& [key, value] : c.before) PlayerPrefs::SetInt(key, value);
    Win(c.mode, c.won);
    EXPECT_EQ(GameManager::Instance().gameMode, c.modeAfter);
    EXPECT_EQ(GameManager::Instance().missionNumber, c.won + 1);
    for (auto& [key, value] : c.after) {
        SCOPED_TRACE(key);
        if (value < 0)
            EXPECT_FALSE(PlayerPrefs::HasKey(key));
        else
            EXPECT_EQ(PlayerPrefs::GetInt(key), value);
    }
}

// Mission numbers run on through the modes: Sports has 0 to 8, Limo 9 to 17, Bike 18 to 26, and
// Dog starts at 27. Winning a mode's last mission leaves that mode's key alone and opens the next
// mode at its first number, so Sports 8 stores Limo 9. Stored progress is never lowered: replaying
// Sports 2 keeps 6, and Limo 12 survives a second win of Sports 8. Dog progress is stored only if
// the "Bike" key exists.
INSTANTIATE_TEST_SUITE_P(
    Wins, Progress,
    ::testing::Values(
        ProgressCase{"sports_first", "Sports", 0, {}, "Sports", {{"Sports", 1}, {"Limo", -1}}},
        ProgressCase{
            "sports_replay_keeps_more", "Sports", 2, {{"Sports", 6}}, "Sports", {{"Sports", 6}}},
        ProgressCase{"sports_ninth_opens_limo",
                     "Sports",
                     8,
                     {{"Sports", 8}},
                     "Limo",
                     {{"Sports", 8}, {"Limo", 9}}},
        ProgressCase{
            "sports_ninth_limo_further", "Sports", 8, {{"Limo", 12}}, "Limo", {{"Limo", 12}}},
        ProgressCase{"limo_middle", "Limo", 10, {{"Limo", 9}}, "Limo", {{"Limo", 11}}},
        ProgressCase{"limo_ninth_opens_bike",
                     "Limo",
                     17,
                     {{"Limo", 17}},
                     "Bike",
                     {{"Bike", 18}, {"Limo", 17}}},
        ProgressCase{
            "bike_ninth_opens_dog", "Bike", 26, {{"Bike", 26}}, "Dog", {{"Dog", 27}, {"Bike", 26}}},
        ProgressCase{"dog_with_bike", "Dog", 30, {{"Bike", 27}, {"Dog", 27}}, "Dog", {{"Dog", 31}}},
        ProgressCase{"dog_without_bike", "Dog", 30, {}, "Dog", {{"Dog", -1}}},
        ProgressCase{"unknown_mode", "", 5, {}, "", {{"Sports", -1}, {"", -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a "Bike" key, mission 27 counts as the demo. The win marks it as used under "DogDemo"
// and stores no Dog progress, yet the session's mission number still moves on to 28.
TEST_F(MissionComplete, TheDogDemoWinHidesNextAndUsesTheDemoUp) {
    Win("Dog", 27);
    EXPECT_FALSE(NextShown());
    EXPECT_EQ(PlayerPrefs::GetInt("DogDemo"), 6676);
    EXPECT_FALSE(PlayerPrefs::HasKey("Dog"));
    EXPECT_EQ(GameManager::Instance().missionNumber, 28);
}

TEST_F(MissionComplete, DogLevel27WithBikeOpenIsAPlainWin) {
    // The presence of this key is all that separates this win from the demo win above.
    PlayerPrefs::SetInt("Bike", 26);
    Win("Dog", 27);
    EXPECT_TRUE(NextShown());
    EXPECT_FALSE(PlayerPrefs::HasKey("DogDemo"));
    EXPECT_EQ(PlayerPrefs::GetInt("Dog"), 28);
}

struct ChallengeCase {
    int won;
    int unlock;  // "UnlockChallenge"
    bool next;
};
void PrintTo(const ChallengeCase& c, std::ostream* os) {
    *os << "won " << c.won << " unlock " << c.unlock;
}

class ChallengeWin : public MissionComplete, public ::testing::WithParamInterface<ChallengeCase> {};

// Winning a challenge closes its level, destroys its spawned objects and moves
// challengeMissionNumber on by one. The normal progress keys must stay untouched.
TEST_P(ChallengeWin, TheLastOpenChallengeHidesNext) {
    const ChallengeCase& c = GetParam();
    // Kept apart from the challenges, so the test can still ask about each object after one of
    // them has been destroyed.
    std::vector<Ref<GameObject>> data;
    for (int i = 0; i < 5; ++i) {
        GameObject* holder = Child(missionsRoot, "Challenge " + std::to_string(i), false);
        controller->challengeMissions.push_back(holder);
        // Its set-up is the challenge tests' business: here it only holds the spawned objects.
        auto* challenge = holder->AddComponent<NChallengeControl>();
        challenge->SetEnabled(false);
        challenge->dataHolder = Child(scene, "ChallengeData " + std::to_string(i));
        data.push_back(challenge->dataHolder);
    }
    PlayerPrefs::SetInt("UnlockChallenge", c.unlock);
    GameManager& gm = GameManager::Instance();
    gm.isChallengeMode = true;
    gm.challengeMissionNumber = c.won;
    controller->challengeMissions[size_t(c.won)]->SetActive(true);  // the level being played
    Win("", 7);
    EXPECT_EQ(NextShown(), c.next);
    EXPECT_EQ(gm.challengeMissionNumber, c.won + 1);
    EXPECT_FALSE(controller->challengeMissions[size_t(c.won)]->activeSelf());
    EXPECT_EQ(gm.gameMode, "");
    EXPECT_FALSE(PlayerPrefs::HasKey("")) << "no progress key in challenge mode";
    // Lets a frame pass, so the destruction has taken effect before Alive is asked.
    Frames(1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Alive(data[size_t(i)]), i != c.won) << "the won challenge's objects go";
}

// "Next" is shown only while the following challenge is open, that is, while won + 1 is below the
// unlock count. Winning 2 with 5 open leaves 3 to play, but with 3 open the next number is 3 and
// nothing is left.
INSTANTIATE_TEST_SUITE_P(Levels, ChallengeWin,
                         ::testing::Values(ChallengeCase{0, 1, false}, ChallengeCase{0, 2, true},
                                           ChallengeCase{2, 3, false}, ChallengeCase{2, 5, true},
                                           ChallengeCase{4, 5, false}));

TEST_F(MissionComplete, TheReviewIsAskedAfterMissions1And11And21Only) {
    auto* review = missionCompleteDialog->GetComponent<InAppReview>();
    // The neighbours 0, 2, 10 and 20 are there to show that the rule picks single missions and not
    // a range.
    for (int won : {0, 1, 2, 10, 11, 20, 21}) {
        SCOPED_TRACE(won);
        // The dialog is closed and the component disabled before every win, so the state checked
        // below can only come from that win.
        missionCompleteDialog->SetActive(false);
        review->SetEnabled(false);
        Win("Bike", won);
        EXPECT_EQ(review->enabled(), won == 1 || won == 11 || won == 21);
    }
}

TEST_F(MissionComplete, AMissingReviewComponentIsReportedAndTheWinGoesOn) {
    Destroy(missionCompleteDialog->GetComponent<InAppReview>());
    Frames(1);
    // Mission 1 is one after which the review is asked, so the dialog really does look for the
    // missing component.
    Win("Sports", 1);
    EXPECT_TRUE(Logged("MissionCompletedDialog: no InAppReview on 'MissionCompleteDialog'"));
    EXPECT_EQ(Coins(), 250);
    EXPECT_EQ(GameManager::Instance().missionNumber, 2);
}

// The win has already raised missionNumber to 1, and "Next" starts the mission with that number
// without loading a scene. The second press arrives during the fade and must not start another
// change.
TEST_F(MissionComplete, NextStartsTheFollowingMissionInPlaceOnce) {
    RunFor(1);
    Win("Sports", 0);
    RunFor(0.3);
    dialog->Buttons("Next");
    dialog->Buttons("Next");  // a second press before it closes
    RunFor(0.1);
    EXPECT_TRUE(missionCompleteDialog->activeSelf()) << "it fades for 0.26 s first";
    // Together with the 0.1 s above this makes 0.3 s, just past the fade of 0.26 s.
    RunFor(0.2);
    EXPECT_FALSE(missionCompleteDialog->activeSelf());
    EXPECT_FALSE(controller->missions[0]->activeSelf());
    EXPECT_TRUE(controller->missions[1]->activeSelf());
    EXPECT_FALSE(controller->missions[2]->activeSelf()) << "one mission on, not two";
    EXPECT_EQ(GameManager::Instance().missionNumber, 1);
    // Cleared again for the mission that has just started.
    EXPECT_FALSE(controller->winFlag);
    EXPECT_FALSE(Reloaded());
}

class SportsReload : public MissionComplete, public ::testing::WithParamInterface<int> {};

TEST_P(SportsReload, NextReloadsTheSceneForTheNextMission) {
    const int won = GetParam();
    // Both flags are set beforehand, so finding them false at the end proves that "Next" cleared
    // them. The session object itself outlives the reload and keeps the mission number.
    GameManager::Instance().isTrailerAttach = true;
    GameManager::Instance().isMissionDone = true;
    Win("Sports", won);
    dialog->Buttons("Next");
    // After this the objects built by the fixture are gone, so the checks below use only static
    // lookups and the session, not the dialog.
    RunFor(0.3);
    EXPECT_TRUE(Reloaded());
    EXPECT_EQ(ActiveScene(), "GamePlay");
    EXPECT_EQ(GameManager::Instance().missionNumber, won + 1);
    EXPECT_FALSE(GameManager::Instance().isTrailerAttach);
    EXPECT_FALSE(GameManager::Instance().isMissionDone);
}

// These two wins load the scene again, whereas the win of mission 0 in the test above goes on in
// place.
INSTANTIATE_TEST_SUITE_P(AfterLevels2And5, SportsReload, ::testing::Values(2, 5));

TEST_F(MissionComplete, GoToMenuLeavesWithTheAdvancedSession) {
    Win("Limo", 12);
    // A scale other than 1, so the next check shows that leaving restores it.
    Time::timeScale = 0.5f;
    dialog->Buttons("GoToMenu");
    EXPECT_EQ(Time::timeScale, 1);
    // The press only starts the load; the scene changes in a later frame, which is why a second of
    // real time passes before the active scene is checked.
    EXPECT_TRUE(loader->isLoading());
    EXPECT_EQ(loader->loadingSceneName(), "garage_scene");
    RealSeconds(1);
    EXPECT_EQ(ActiveScene(), "garage_scene");
    EXPECT_EQ(GameManager::Instance().missionNumber, 13);
}

}  // namespace
}  // namespace quill::test::dialogs
