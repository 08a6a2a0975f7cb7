// Time over, repair and drowned dialogs: the freeze, the rewarded way back, "Restart" and
// "GoToMenu".
#include "DialogScene.h"

namespace quill::test::dialogs {
namespace {

using Recovery = DialogScene;

// Puts a mission into one of its failure dialogs and checks how the player gets out again. The
// dialog is built before the scene starts, then opened by the clock, by damage or by hand. About a
// quarter second after opening, Time::timeScale drops from 1 to 0.001, and the button name passed
// to Buttons has to lead out of that freeze. The rewarded way needs the order VideoReady,
// Buttons("WatchAd"), VideoWatched: the press alone leaves the dialog open, and the reward closes
// it and restores the speed. The last test uses a simulated ad network in place of those helpers.
TEST_F(Recovery, TimeOverAVideoGivesExactly0210AtNormalSpeed) {
    TimeOverDialog* dialog = BuildTimeOver();
    StartWithAMission();
    RunFor(3.1);  // the mission's own countdown has started
    ASSERT_TRUE(controller->isTimeStart);
    // Two seconds are left on the clock, well inside the five that RunUntil allows, so the dialog
    // is opened by the countdown itself and not by the test.
    controller->SetTime(0, 2);
    ASSERT_TRUE(RunUntil([&] { return timeOverDialog->activeSelf(); }, 5));
    EXPECT_FALSE(controller->isTimeStart);
    RunFor(0.25);
    EXPECT_EQ(Time::timeScale, 1) << "the panel scales in first";
    // The speed is still 1 a quarter second after opening and 0.001 two frames later, which is why
    // the other tests wait 0.3 s before they expect the freeze.
    Frames(2);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    EXPECT_EQ(dialog->backGroundRectTrans->transform()->localScale(), (Vector3{1, 1, 1}));

    dialog->Buttons("WatchAd");  // nothing loaded
    EXPECT_TRUE(timeOverDialog->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f) << "still frozen after a failed video";
    VideoReady();
    dialog->Buttons("WatchAd");
    VideoWatched();
    EXPECT_FALSE(timeOverDialog->activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(controller->isTimeStart);
    Frames(1);
    // The clock had run out, so the reward sets 130 seconds rather than adding to a remainder. One
    // second of play then makes 129, shown as 02:09.
    EXPECT_EQ(timerText->text, "02:10");
    EXPECT_EQ(timerText->color, Color::white());
    RunFor(1);
    EXPECT_EQ(timerText->text, "02:09") << "the clock runs again";
}

TEST_F(Recovery, TimeOverRestartReplaysTheMissionWithTheFlagsCleared) {
    TimeOverDialog* dialog = BuildTimeOver();
    GameManager& gm = GameManager::Instance();
    StartWithAMission();
    // The values differ from what a cleared session should hold, so the test notices both a
    // restart that clears nothing and one that also loses the mission number.
    gm.missionNumber = 4;
    gm.isTrailerAttach = true;
    gm.isMissionDone = true;
    timeOverDialog->SetActive(true);
    RunFor(0.3);
    dialog->Buttons("Restart");
    // No frame runs between the press and this check: the button itself restores the speed, and
    // the scene is reloaded a frame later.
    EXPECT_EQ(Time::timeScale, 1);
    Frames(1);
    EXPECT_TRUE(Reloaded());
    EXPECT_EQ(gm.missionNumber, 4) << "the same mission again";
    EXPECT_FALSE(gm.isTrailerAttach);
    EXPECT_FALSE(gm.isMissionDone);
}

TEST_F(Recovery, TimeOverGoToMenuKeepsTheSession) {
    TimeOverDialog* dialog = BuildTimeOver();
    StartWithAMission();
    GameManager::Instance().isTrailerAttach = true;
    timeOverDialog->SetActive(true);
    RunFor(0.3);
    dialog->Buttons("GoToMenu");
    EXPECT_EQ(Time::timeScale, 1);
    RealSeconds(1);
    EXPECT_EQ(ActiveScene(), "garage_scene");
    // Unlike "Restart", going to the menu leaves the trailer flag as it was.
    EXPECT_TRUE(GameManager::Instance().isTrailerAttach);
}

TEST_F(Recovery, AButtonBeforeTheFreezeCallsItOff) {
    TimeOverDialog* dialog = BuildTimeOver();
    StartWithAMission();
    timeOverDialog->SetActive(true);
    // Two frames are far less than the quarter second before the freeze, so the freeze is still
    // pending when the reward closes the dialog. Were it not cancelled, it would slow the game to
    // 0.001 with no dialog left to lift it. The half second below runs past that moment.
    Frames(2);
    VideoReady();
    dialog->Buttons("WatchAd");
    VideoWatched();
    RunFor(0.5);
    EXPECT_EQ(Time::timeScale, 1) << "no freeze after play resumed";
}

TEST_F(Recovery, ARepairByVideoLeavesTheBarFullThroughLaterHits) {
    auto* dialog = BuildFailureDialog<RepairDialog>(Child(scene, "RepairDialog", false));
    controller->repairDialog = dialog->gameObject();
    Image* bar = Child(scene, "HealthBar")->AddComponent<Image>();
    controller->healthBar = bar;
    GameObject* truck = GameObject::Create("Truck");
    auto* body = truck->AddComponent<Rigidbody>();
    // Without gravity the truck does not gain falling speed in the frames between hits.
    body->SetUseGravity(false);
    auto* damage = truck->AddComponent<CollisionController>();
    GameObject* traffic = GameObject::Create("TrafficCar");
    traffic->tag = "TrafficCar";
    StartWithAMission();
    ASSERT_EQ(controller->vehicleHealth, 1) << "the damage logic's full health";
    // Hits as the physics reports them, each in a step of its own.
    auto hit = [&] {
        Frames(2);
        body->SetVelocity({0, 0, 12});  // faster than the harmless 10
        Collision c;
        c.gameObject = traffic;
        c.relativeVelocity = {0, 0, -12};
        damage->OnCollisionEnter(c);
    };
    // Health starts at 1 and a hit costs 0.3, as the ten later hits show: 0.7, 0.4, 0.1, then
    // below zero on the fourth.
    for (int i = 0; i < 4; ++i) hit();
    ASSERT_TRUE(dialog->gameObject()->activeSelf()) << "the fourth traffic hit wrecks it";
    RunFor(0.3);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    VideoReady();
    dialog->Buttons("WatchAd");
    EXPECT_TRUE(dialog->gameObject()->activeSelf()) << "not before the reward";
    VideoWatched();
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
    // The reward sets health to 100, not back to 1, while the bar still counts 1 as full. Ten hits
    // of 0.3 leave 97, so the bar stays full and the dialog does not open again.
    EXPECT_EQ(controller->vehicleHealth, 100);
    EXPECT_EQ(bar->fillAmount(), 1);
    for (int i = 1; i <= 10; ++i) {
        hit();
        EXPECT_EQ(bar->fillAmount(), 1) << "hit " << i;
    }
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    EXPECT_NEAR(controller->vehicleHealth, 97, 1e-3);
}

TEST_F(Recovery, ARescueFromWaterPutsTheVehicleOnTheFirstSpawnPoint) {
    auto* dialog = BuildFailureDialog<DrownedDialog>(Child(scene, "DrownedDialog", false));
    controller->drownedDialog = dialog->gameObject();
    auto* follow = kestroCam->AddComponent<KestroCamera>();
    AddMission({});
    // Mission number 1 is the second mission, as numbering starts at 0. The first one gets no
    // settings and the second gets three cars, so a rescue to the wrong mission or the wrong spawn
    // point would show.
    NMissionController* second = AddMission({.cars = 3});
    GameManager::Instance().missionNumber = 1;
    GameObject* truck = GameObject::Create("Truck");
    truck->AddComponent<Rigidbody>();
    auto* vehicle = truck->AddComponent<KestroCarController>();
    StartScene();
    Frames(2);
    follow->SetTarget(truck);
    truck->transform()->SetPosition({300, -4, 300});  // sunk
    controller->drownedDialog->SetActive(true);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    VideoReady();
    dialog->Buttons("WatchAd");
    VideoWatched();
    Transform* spawn = second->carSpawnPositions[0].get();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(dialog->gameObject()->activeSelf());
    EXPECT_LT(Vector3::Distance(truck->transform()->position(), spawn->position()), 1e-4f);
    EXPECT_LT(Quaternion::Angle(truck->transform()->rotation(), spawn->rotation()), 0.01f);
    // The truck must also be at rest, or it would carry its old speed away from the spawn point.
    EXPECT_LT(vehicle->rigidbody()->velocity().magnitude(), 1e-4f);
}

}  // namespace
}  // namespace quill::test::dialogs

namespace quill::test::dialogs {
namespace {

// Over the simulated ad network, which keeps real time: the video loads, plays and pays while
// the time-over dialog holds the game at a thousandth of its speed.
TEST_F(Recovery, TimeOverFrozenStillGetsItsVideoOverTheNetwork) {
    SimulatedAdNetworkSettings settings;
    settings.fillRate = 1;
    // Half a second of latency fits into the real second waited below, so a video is ready before
    // the button is pressed.
    settings.latency = 0.5;
    settings.playTime = 2;
    auto network = std::make_shared<SimulatedAdNetwork>(settings);
    MediationService::Install(network);
    VornixMax::InitializeAds();  // the wrapper listens to the network and loads its units
    TimeOverDialog* dialog = BuildTimeOver();
    StartWithAMission();
    // The order matters. The video closed early leaves the dialog open and the game frozen, so the
    // second pass starts from that state and needs another video loaded. Only the watched one
    // closes the dialog and brings the speed back to 1.
    for (bool reward : {false, true}) {
        SCOPED_TRACE(reward ? "watched" : "closed early");
        SimulatedAdNetwork::ScriptAll({true, reward, 0.5});
        timeOverDialog->SetActive(true);
        RunFor(0.3);
        ASSERT_FLOAT_EQ(Time::timeScale, 0.001f);
        RealSeconds(1);
        ASSERT_TRUE(VornixMax::IsRewardedAdReady());
        dialog->Buttons("WatchAd");
        Frames(1);
        EXPECT_TRUE(network->isShowing());
        // The frame limit turns a video that does not end into a failed check instead of an
        // endless loop.
        for (int frame = 0; frame < 300 && network->isShowing(); ++frame) Frames(1);
        EXPECT_FALSE(network->isShowing());
        EXPECT_EQ(timeOverDialog->activeSelf(), !reward);
        EXPECT_EQ(Time::timeScale, reward ? 1 : 0.001f);
    }
    Frames(1);
    EXPECT_EQ(timerText->text, "02:10") << "the countdown starts again from the video's end";
}

}  // namespace
}  // namespace quill::test::dialogs
