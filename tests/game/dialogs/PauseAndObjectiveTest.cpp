// The pause dialog (mute at once, freeze after 0.26 s, resume, restart, menu, settings) and the
// objective banner.
#include "DialogScene.h"

namespace quill::test::dialogs {
namespace {

// The dialog starts inactive and is opened by pressing the button, so each test goes through the
// same binding a scene would use: the target's instance id, the method name "Buttons" and the
// argument "Pause".
class Pause : public DialogScene {
protected:
    void SetUp() override {
        DialogScene::SetUp();
        GameObject* go = Child(scene, "GamePausedDialog", false);
        dialog = go->AddComponent<GamePausedDialog>();
        dialog->backGroundRectTrans = Panel(go, 0.3f);
        settings = Child(scene, "SettingsDialog", false);
        dialog->settingsDialog = settings;
        pauseButton = MakeButton(scene, "PauseButton");
        pauseButton->onClick.calls.push_back(
            {dialog->GetInstanceID(), "Buttons", true, Value::String("Pause")});
    }
    Vector3 PanelScale() const { return dialog->backGroundRectTrans->transform()->localScale(); }
    bool Open() const { return dialog->gameObject()->activeSelf(); }

    GamePausedDialog* dialog = nullptr;
    GameObject* settings = nullptr;
    Button* pauseButton = nullptr;
};

TEST_F(Pause, MutesAtOnceAndFreezesAfter026Seconds) {
    const double opened = Time::time;
    pauseButton->Press();
    ASSERT_TRUE(Open());
    EXPECT_EQ(AudioListener::volume, 0);
    // Stops just short of the 0.26 s mark: the panel has already reached full size while time
    // still runs at normal speed.
    RunFor(0.25);
    EXPECT_EQ(Time::timeScale, 1) << "full speed while the panel pops in";
    EXPECT_EQ(PanelScale(), (Vector3{1, 1, 1}));
    // Waits for any change of speed, then checks the value. The freeze is a very small scale,
    // 0.0001, and not zero.
    ASSERT_TRUE(RunUntil([] { return Time::timeScale != 1; }, 0.1));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);
    // The small tolerance absorbs rounding in the summed frame times.
    EXPECT_GE(Time::time - opened, 0.26 - 1e-6);
}

TEST_F(Pause, ResumeShrinksThePanelAndSoundReturnsWhenItCloses) {
    pauseButton->Press();
    // Longer than 0.26 s, so the game is already frozen when Resume is pressed.
    RunFor(0.3);
    dialog->Buttons("Resume");
    EXPECT_EQ(Time::timeScale, 1) << "normal speed at once";
    EXPECT_EQ(AudioListener::volume, 0);
    // At 0.2 s the panel is still shrinking and the sound is still off; 0.06 s later, at 0.26 s in
    // all, the dialog has closed, the panel is back at its starting scale of 0.3 and the volume is
    // 1.
    RunFor(0.2);
    EXPECT_TRUE(Open());
    EXPECT_LT(PanelScale().x, 1);
    RunFor(0.06);
    EXPECT_FALSE(Open());
    EXPECT_FLOAT_EQ(PanelScale().x, 0.3f);
    EXPECT_EQ(AudioListener::volume, 1);
    // Runs on well past the close to show that no late freeze follows.
    RunFor(0.5);
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(Pause, ResumeBeforeTheFreezeCallsItOff) {
    pauseButton->Press();
    Frames(3);
    dialog->Buttons("Resume");
    // Runs past the 0.26 s at which the freeze was due. If Resume did not cancel it, the game
    // would slow to 0.0001 with no dialog open to undo it.
    RunFor(0.5);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Open());
}

TEST_F(Pause, RestartReloadsWithTheMissionFlagsKept) {
    GameManager& gm = GameManager::Instance();
    gm.isTrailerAttach = true;
    gm.isMissionDone = true;
    gm.missionNumber = 7;
    pauseButton->Press();
    RunFor(0.3);
    dialog->Buttons("Restart");
    // Speed and volume are global and would carry over into the reloaded scene, so both must be
    // back to 1 before the reload happens on the next frame.
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(AudioListener::volume, 1);
    Frames(1);
    EXPECT_TRUE(Reloaded());
    EXPECT_TRUE(gm.isTrailerAttach);
    EXPECT_TRUE(gm.isMissionDone);
    EXPECT_EQ(gm.missionNumber, 7);
}

TEST_F(Pause, GoToMenuAndSettings) {
    pauseButton->Press();
    RunFor(0.3);
    dialog->Buttons("Settings");
    EXPECT_TRUE(settings->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f) << "still paused under the settings";
    // An unknown name must be ignored, leaving the dialog open.
    dialog->Buttons("Unknown");
    EXPECT_TRUE(Open());
    dialog->Buttons("GoToMenu");
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(AudioListener::volume, 1);
    // Counted in real time, giving the change to the menu scene time to finish.
    RealSeconds(1);
    EXPECT_EQ(ActiveScene(), "garage_scene");
}

struct PauseAdCase {
    bool showAdOnPause;
    bool staticInterTest;
    std::string unitShown;  // "" none, "static", "second"
};
void PrintTo(const PauseAdCase& c, std::ostream* os) {
    *os << "ShowAdOnPause " << c.showAdOnPause << " StaticInterTest " << c.staticInterTest;
}
class PauseAd : public Pause, public ::testing::WithParamInterface<PauseAdCase> {};

TEST_P(PauseAd, AsksForTheStaticInterstitialWhenSwitchedOn) {
    const PauseAdCase& c = GetParam();
    gateway->ShowAdOnPause = c.showAdOnPause;
    gateway->StaticInterTest = c.staticInterTest;
    const std::string staticId = VornixMax::staticInterstitialAdUnitId();
    const std::string secondId = VornixMax::interstitialAdUnitId2();
    // Both units are ready, so the two switches alone decide which one is shown.
    service->ready = {staticId, secondId};
    pauseButton->Press();
    // The comparison turns into 1 or 0, so each line demands exactly one show call or none at all.
    EXPECT_EQ(service->Count("ShowInterstitial(" + staticId + ")"), c.unitShown == "static");
    EXPECT_EQ(service->Count("ShowInterstitial(" + secondId + ")"), c.unitShown == "second");
}

INSTANTIATE_TEST_SUITE_P(Switches, PauseAd,
                         ::testing::Values(PauseAdCase{false, false, ""},
                                           PauseAdCase{true, false, "static"},
                                           PauseAdCase{true, true, "second"}));

class Objective : public DialogScene, public ::testing::WithParamInterface<int> {};

TEST_P(Objective, ShowsTheMissionsObjectiveForSixSecondsOnce) {
    const int missionNo = GetParam();
    // Set before the banner is activated, since the banner picks its objective when it is first
    // shown.
    GameManager::Instance().mission_no = missionNo;
    GameObject* go = Child(scene, "ObjectiveDialog", false);
    go->AddComponent<CanvasGroup>()->alpha = 0;
    auto* banner = go->AddComponent<ObjectiveDialog>();
    banner->truckObjectDialog = Child(go, "Truck", false);
    // The two children start in opposite states, so the banner has to set both: an odd mission
    // must turn the truck on and also turn this one off.
    banner->carTransporterObjectiveDialog = Child(go, "CarTransporter", true);
    go->SetActive(true);
    Frames(1);
    // Odd numbers show the truck and even ones the car transporter, so of the rows below 1 and 5
    // give the truck, 0 and 2 the transporter.
    const bool truck = missionNo % 2 == 1;
    EXPECT_EQ(banner->truckObjectDialog->activeSelf(), truck);
    EXPECT_EQ(banner->carTransporterObjectiveDialog->activeSelf(), !truck);
    RunFor(1.2);
    EXPECT_FLOAT_EQ(go->GetComponent<CanvasGroup>()->alpha, 1);
    // Brings the total to 4.7 s, with the banner still up; the 1.4 s below makes it 6.1 s, just
    // past the six-second close.
    RunFor(3.5);
    EXPECT_TRUE(go->activeSelf());
    RunFor(1.4);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FLOAT_EQ(go->GetComponent<CanvasGroup>()->alpha, 0);
    // Shown again, it repeats nothing: no fade, no close.
    go->SetActive(true);
    // Longer than the six seconds, so a restarted timer would have closed the banner by now; alpha
    // staying at 0 shows that the fade did not run again either.
    RunFor(7);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FLOAT_EQ(go->GetComponent<CanvasGroup>()->alpha, 0);
}

INSTANTIATE_TEST_SUITE_P(MissionNo, Objective, ::testing::Values(0, 1, 2, 5));

}  // namespace
}  // namespace quill::test::dialogs
