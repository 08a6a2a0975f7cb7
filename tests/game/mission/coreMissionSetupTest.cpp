/*
 * Checks what the scene holds once the controller has activated a mission: the player's vehicle,
 * the camera and control rigs, the parking target, the carrier and the cars waiting on it. The
 * tests set the session values and add holders first, then start the scene, and the first frame
 * does the activation. Further tests cover helicopters left by an earlier mission, the move to the
 * next holder, the end of the list and challenge mode. The tables at the end cover the platform,
 * the pedestrian voices and the trailer's lifter.
 */
#include <set>

#include "coreScene.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "packages/sceneloader/SceneLoader.h"
#include "packages/vehicle/KestroSettings.h"

namespace quill::test::core {
namespace {

using CoreMissionSetup = CoreScene;

// A failed ASSERT leaves only this helper, not the test that called it, so a caller that goes on
// to use the object needs its own null check.
void ExpectAt(const GameObject* go, const Transform* place) {
    ASSERT_NE(go, nullptr);
    // Compares positions only; tests that care about the heading check the rotation themselves.
    EXPECT_LT(Vector3::Distance(go->transform()->position(), place->position()), 1e-4f)
        << go->name << " is not at " << place->name();
}

// What activating one mission of each type leaves in the scene, on its first frame.
struct TypeCase {
    // Becomes the suffix of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // The value given to the mission. It differs from the name in the last row, which uses a type
    // without special treatment.
    std::string type;
    bool vehicleRigs;     // vehicle camera and controls on (else the helicopter's)
    bool parkingShown;    // the parking target is active from the start
    const char* carrier;  // "trailer", "heli" or "dummy": what was spawned for the mission
};
// GoogleTest finds this by overload and prints the name in its messages; without it a failing row
// would show up as raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.name;
}

class CoreMissionTypes : public CoreScene, public ::testing::WithParamInterface<TypeCase> {};

// Runs once per mission type. A truck mission has no cars and starts in the truck; the others have
// three cars, the first one spawned at once and two waiting on the carrier.
TEST_P(CoreMissionTypes, ActivationBuildsTheMission) {
    const TypeCase& c = GetParam();
    const bool truck = c.type == "TruckTransport";
    // The template must be there before the scene starts, because the mission spawns the truck
    // while it is activated.
    if (truck) ProvideTruck(1);
    NMissionController* m =
        AddMission({.type = c.type, .cars = truck ? 0 : 3, .alreadyParked = 2, .reward = 750});
    StartScene();
    Frames(1);

    GameManager& gm = GameManager::Instance();
    EXPECT_EQ(gm.missionType, c.type);
    EXPECT_EQ(gm.mission_reward, 750);
    EXPECT_EQ(controller->nMissionController.get(), m);
    EXPECT_EQ(m->gameController.get(), controller);
    EXPECT_TRUE(m->gameObject()->activeSelf());
    EXPECT_TRUE(m->isNewEverything) << "nothing was left by an earlier mission";

    // The vehicle the player starts in, with the traffic spawner riding on it.
    GameObject* vehicle = truck ? controller->selectedTruck.get() : CloneOf(m->cars[0]);
    // The player starts in the helicopter here, yet the first car is spawned as well and is
    // checked below like that of the other types.
    if (c.type == "HeliFlying") vehicle = m->tempHeli.get();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(spawner->transform()->parent(), vehicle->transform());
    EXPECT_TRUE(spawner->activeSelf());
    if (!truck) {
        GameObject* car = CloneOf(m->cars[0]);
        ExpectAt(car, m->carSpawnPositions[0]);
        EXPECT_EQ(car->transform()->parent(), dataHolder->transform());
    }

    // The two rigs exclude each other: camera and controls of one are on exactly when those of the
    // other are off.
    EXPECT_EQ(kestroCam->activeSelf(), c.vehicleRigs);
    EXPECT_EQ(kestroControls->activeSelf(), c.vehicleRigs);
    EXPECT_EQ(heliCam->activeSelf(), !c.vehicleRigs);
    EXPECT_EQ(heliControls->activeSelf(), !c.vehicleRigs);

    EXPECT_EQ(m->carParkingPrefab->activeSelf(), c.parkingShown);
    // Checked for a hidden target too: it is already in place at the first parking point before
    // anything shows it.
    ExpectAt(m->carParkingPrefab, m->carParkingPoints[0]);

    GameObject* carrier = nullptr;
    // A trailer is kept in tempTrailer, the other two carriers in tempHeli.
    if (std::string(c.carrier) == "trailer") {
        carrier = m->tempTrailer.get();
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(carrier, CloneOf(m->trailer));
        ExpectAt(carrier, m->startingTrailerPosition);
        EXPECT_EQ(carrier->transform()->parent(), dataHolder->transform());
    } else {
        carrier = m->tempHeli.get();
        ASSERT_NE(carrier, nullptr);
        // The dummy is a clone of the trailer template, but it is held in tempHeli and stands at
        // the helicopter's place.
        EXPECT_EQ(carrier, CloneOf(std::string(c.carrier) == "dummy" ? m->trailer : m->heli));
        ExpectAt(carrier, m->heliPosition);
    }
    // Waiting cars are children of the carrier, so they move along with it. Each stands at the
    // position of the same index.
    for (size_t i = 0; i < m->alreadyParkedCars.size(); ++i) {
        GameObject* waiting = CloneOf(m->alreadyParkedCars[i]);
        ExpectAt(waiting, m->alreadyParkedCarsPositions[i]);
        EXPECT_EQ(waiting->transform()->parent(), carrier->transform());
    }
}

// HeliFlying is the one row with the helicopter rig, and TruckTransport the one that hides the
// target at first. The unlisted type "Sightseeing" has to come out just like CarLoading.
INSTANTIATE_TEST_SUITE_P(
    Types, CoreMissionTypes,
    ::testing::Values(TypeCase{"TruckTransport", "TruckTransport", true, false, "trailer"},
                      TypeCase{"CarLoading", "CarLoading", true, true, "trailer"},
                      TypeCase{"HeliFlying", "HeliFlying", false, true, "heli"},
                      TypeCase{"HeliUnloading", "HeliUnloading", true, true, "dummy"},
                      TypeCase{"HeliShifting", "HeliShifting", true, true, "trailer"},
                      TypeCase{"OtherType", "Sightseeing", true, true, "trailer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreMissionSetup, TruckTemplateFollowsTheVehicleNumber) {
    ProvideTruck(3);
    // The session number counts from 0 and the template names from 1, so number 2 has to select
    // "AmericanTruck3".
    GameManager::Instance().vehicle_number = 2;
    NMissionController* m = AddMission({.type = "TruckTransport", .cars = 0});
    StartScene();
    Frames(1);
    GameObject* truck = controller->selectedTruck.get();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->name, "AmericanTruck3(Clone)");
    EXPECT_EQ(truck->tag, "Truck");
    ExpectAt(truck, m->carSpawnPositions[0]);
    EXPECT_LT(
        Quaternion::Angle(truck->transform()->rotation(), m->carSpawnPositions[0]->rotation()),
        1e-3f);
}

// The type table looks only at the trailer of this mission type; this test covers the helicopter
// that comes in addition.
TEST_F(CoreMissionSetup, HeliShiftingAddsAnInertHelicopter) {
    NMissionController* m = AddMission({.type = "HeliShifting", .cars = 2, .alreadyParked = 1});
    StartScene();
    Frames(1);
    GameObject* heli = m->tempHeli.get();
    ASSERT_NE(heli, nullptr);
    ExpectAt(heli, m->heliPosition);
    // Inert means four things at once: physics does not move it, and its controller, sound and
    // collider are off.
    EXPECT_TRUE(heli->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(heli->GetComponent<DroneController>()->enabled());
    EXPECT_FALSE(heli->GetComponent<DroneSound>()->enabled());
    EXPECT_FALSE(heli->GetComponent<MeshCollider>()->enabled());
    // Only the clone is made inert; the template it came from stays active.
    EXPECT_TRUE(m->heli->activeSelf());
}

TEST_F(CoreMissionSetup, HeliFlyingRearmsTheHelicopterLeftInTheScene) {
    // The helicopter an earlier mission left behind, parked and inert.
    GameObject* old = HeliTemplate("Earlier Heli");
    // A clone of another template than the mission's own, so the search for clones of m->heli
    // below would reveal a second helicopter.
    GameObject* parked = Instantiate(old, Vector3{50, 0, 50}, Quaternion::identity());
    // The same four switches that HeliShifting sets on its helicopter; the mission has to turn
    // each of them back.
    parked->GetComponent<Rigidbody>()->SetIsKinematic(true);
    parked->GetComponent<DroneController>()->SetEnabled(false);
    parked->GetComponent<DroneSound>()->SetEnabled(false);
    parked->GetComponent<MeshCollider>()->SetEnabled(false);

    NMissionController* m = AddMission({.type = "HeliFlying", .cars = 0, .alreadyParked = 2});
    StartScene();
    Frames(1);
    // Finding a helicopter in the scene is what makes the mission count as a continuation, so it
    // spawns neither a carrier nor waiting cars.
    EXPECT_FALSE(m->isNewEverything);
    EXPECT_EQ(m->tempHeli.get(), parked);
    EXPECT_TRUE(ClonesOf(m->heli).empty()) << "no second helicopter";
    EXPECT_FALSE(parked->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(parked->GetComponent<DroneController>()->enabled());
    EXPECT_TRUE(parked->GetComponent<DroneSound>()->enabled());
    EXPECT_TRUE(parked->GetComponent<MeshCollider>()->enabled());
    for (GameObject* waiting : m->alreadyParkedCars)
        EXPECT_TRUE(ClonesOf(waiting).empty()) << "a carried-over carrier keeps what it had";
    EXPECT_TRUE(Logged("Tra  "));
    EXPECT_TRUE(heliCam->activeSelf());
    EXPECT_EQ(spawner->transform()->parent(), parked->transform());
    // The rest of the set-up still ran: the target shows and the countdown starts.
    EXPECT_TRUE(m->carParkingPrefab->activeSelf());
    // Just past the 3 s that the objective waits before it starts the countdown.
    RunFor(3.1);
    EXPECT_TRUE(controller->isTimeStart);
}

TEST_F(CoreMissionSetup, HeliUnloadingReplacesTheHelicopterByTheDummy) {
    // Held as a Ref because the mission destroys it; Alive can still be asked about it afterwards,
    // which a raw pointer would not allow.
    Ref<GameObject> old =
        Instantiate(HeliTemplate("Flown Heli"), Vector3{0, 5, 0}, Quaternion::identity());
    // Begins with the helicopter rig on, as after a flight, so that the checks at the end see a
    // real switch and not the initial state.
    heliCam->SetActive(true);
    kestroCam->SetActive(false);
    NMissionController* m = AddMission({.type = "HeliUnloading", .cars = 2, .alreadyParked = 1});
    StartScene();
    Frames(1);
    EXPECT_FALSE(Alive(old));
    EXPECT_EQ(m->tempHeli.get(), CloneOf(m->trailer));
    EXPECT_TRUE(kestroCam->activeSelf());
    EXPECT_FALSE(heliCam->activeSelf());
}

// The budget, reward and type reach the session on activation; the countdown 3 s later.
TEST_F(CoreMissionSetup, NextMissionMovesToTheFollowingHolder) {
    NMissionController* first = AddMission({.type = "CarLoading", .cars = 1, .reward = 400});
    NMissionController* second =
        AddMission({.type = "HeliFlying", .cars = 0, .minutes = 2, .seconds = 45, .reward = 900});
    StartScene();
    // Long enough for the first mission's countdown to start; otherwise finding it stopped after
    // the change would prove nothing.
    RunFor(3.1);
    EXPECT_EQ(GameManager::Instance().mission_reward, 400);

    controller->EnableMissionCompleteDialog();
    EXPECT_TRUE(controller->winFlag);
    EXPECT_TRUE(missionCompleteDialog->activeSelf());
    cinematic->SetActive(true);
    // NextMission takes the holder at this number and does not count up itself, so the number has
    // to be set before the call.
    GameManager::Instance().missionNumber = 1;  // the dialog advanced it
    controller->NextMission();

    EXPECT_FALSE(controller->winFlag);
    EXPECT_FALSE(cinematic->activeSelf());
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(controller->isTimeStart) << "the old holder stopped the countdown";
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_EQ(controller->nMissionController.get(), second);
    EXPECT_EQ(GameManager::Instance().mission_reward, 900);
    EXPECT_EQ(GameManager::Instance().missionType, "HeliFlying");
    // 2.9 s and then 0.2 s more put the two checks on either side of the 3 s wait, counted afresh
    // from NextMission.
    RunFor(2.9);
    EXPECT_FALSE(controller->isTimeStart);
    RunFor(0.2);
    EXPECT_TRUE(controller->isTimeStart);
    EXPECT_EQ(controller->minutes, 2);
    EXPECT_EQ(controller->seconds, 45);
}

TEST_F(CoreMissionSetup, PastTheLastMissionGoesBackToTheGarage) {
    AddMission({});
    // Has to exist before the start, as the controller asks for the garage in the first frame.
    auto* loader = GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
    // Only one holder was added, so the list has no entry for this number.
    GameManager::Instance().missionNumber = 36;
    StartScene();
    Frames(1);
    // The load is examined while it is under way, so the garage scene itself need not exist in the
    // test.
    EXPECT_TRUE(loader->isLoading());
    EXPECT_EQ(loader->loadingSceneName(), "garage_scene");
    EXPECT_FALSE(controller->missions[0]->activeSelf()) << "no mission holder is touched";
    EXPECT_EQ(controller->nMissionController.get(), nullptr);
}

TEST_F(CoreMissionSetup, ChallengeModeStartsTheChallengeHolderInstead) {
    AddMission({});
    GameObject* challenge = Child(missionsRoot, "Challenge 1", false);
    // Challenge 1 was created before challenge 0, so their order in the scene is the reverse of
    // the list; the number must be applied to the list.
    controller->challengeMissions = {Child(missionsRoot, "Challenge 0", false), challenge};
    GameManager& gm = GameManager::Instance();
    gm.isChallengeMode = true;
    gm.challengeMissionNumber = 1;
    StartScene();
    // Longer than the 3 s objective wait, so a story mission started by mistake would have begun
    // its countdown by now.
    RunFor(3.5);
    EXPECT_TRUE(challenge->activeSelf());
    EXPECT_FALSE(controller->challengeMissions[0]->activeSelf());
    EXPECT_FALSE(controller->missions[0]->activeSelf()) << "no story mission in challenge mode";
    EXPECT_EQ(controller->nMissionController.get(), nullptr);
    EXPECT_EQ(gm.missionType, "");
    EXPECT_FALSE(controller->isTimeStart);
}

struct PlatformCase {
    const char* platform;
    bool mobile;
};
void PrintTo(const PlatformCase& c, std::ostream* os) {
    *os << c.platform;
}

class CorePlatforms : public CoreScene, public ::testing::WithParamInterface<PlatformCase> {
protected:
    void TearDown() override {
        CoreScene::TearDown();
        // The platform is static and would carry over into later tests. It is put back after the
        // scene is gone, and the settings derived from it are reset as well.
        Application::platform = platform_;
        KestroSettings::Reset();
    }
    // Initialised when the fixture is constructed, before SetUp and the test body, so it holds the
    // value from before the change.
    std::string platform_ = Application::platform;
};

TEST_P(CorePlatforms, AndroidDrivesWithTheTouchControls) {
    KestroSettings::Reset();
    // Set between the reset and the start: the controller chooses the controls during StartScene,
    // and no frame is needed for it.
    Application::platform = GetParam().platform;
    AddMission({});
    StartScene();
    EXPECT_EQ(NGameController::Instance.get(), controller);
    EXPECT_EQ(KestroSettings::isMobile(), GetParam().mobile);
}

INSTANTIATE_TEST_SUITE_P(Names, CorePlatforms,
                         ::testing::Values(PlatformCase{"Android", true},
                                           PlatformCase{"LinuxPlayer", false}),
                         [](const auto& info) { return std::string(info.param.platform); });

// A gender other than "Male" gets the female list, as the row "Other" shows.
struct VoiceCase {
    const char* gender;
    bool male;
};
void PrintTo(const VoiceCase& c, std::ostream* os) {
    *os << c.gender;
}

class CoreVoices : public CoreScene, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(CoreVoices, OneClipOfTheGendersList) {
    // Each clip has its own name and the two lists share none, so a name tells both the clip and
    // the list it came from.
    for (int i = 0; i < 3; ++i) {
        controller->maleAudioClips.push_back(AudioClip::Synth(
            "core-male-" + std::to_string(i), AudioClip::Wave::Sine, 1, 200 + 10 * i));
        controller->femaleAudioClips.push_back(AudioClip::Synth(
            "core-female-" + std::to_string(i), AudioClip::Wave::Sine, 1, 400 + 10 * i));
    }
    auto* voice = Child(scene, "Voice")->AddComponent<AudioSource>();
    // Otherwise the source could already be playing before the first voice is asked for.
    voice->playOnAwake = false;
    controller->audioSource = voice;
    AddMission({});
    StartScene();
    Frames(1);
    const auto& expected =
        GetParam().male ? controller->maleAudioClips : controller->femaleAudioClips;
    std::set<std::string> heard;
    // Seeded after the scene has started, so the picks do not depend on random numbers drawn
    // during set-up. With three equally likely clips, 40 picks miss one of them less than once in
    // a million seeds, and the fixed seed makes the result repeatable.
    Random::InitState(7);
    for (int i = 0; i < 40; ++i) {
        controller->PlayPedestrainVoices(GetParam().gender);
        ASSERT_TRUE(voice->isPlaying());
        ASSERT_NE(std::find(expected.begin(), expected.end(), voice->clip), expected.end())
            << voice->clip->name();
        heard.insert(voice->clip->name());
    }
    EXPECT_EQ(heard.size(), expected.size()) << "every clip of the list can be picked";
}

INSTANTIATE_TEST_SUITE_P(Genders, CoreVoices,
                         ::testing::Values(VoiceCase{"Male", true}, VoiceCase{"Female", false},
                                           VoiceCase{"Other", false}),
                         [](const auto& info) { return std::string(info.param.gender); });

struct LifterCase {
    const char* name;
    std::string mode;
    // Index into the controller's missions, counted from 0.
    int mission;
    bool shown;
};
void PrintTo(const LifterCase& c, std::ostream* os) {
    *os << c.name;
}

class CoreDoubleDecker : public CoreScene, public ::testing::WithParamInterface<LifterCase> {};

TEST_P(CoreDoubleDecker, OnlyLimoMissionElevenShowsTheLifter) {
    const LifterCase& c = GetParam();
    GameManager& gm = GameManager::Instance();
    gm.gameMode = c.mode;
    gm.missionNumber = c.mission;
    // Adds one holder more than the number, so that the index exists: mission 11 needs twelve
    // holders.
    for (int i = 0; i <= c.mission; ++i) AddMission({});
    StartScene();
    Frames(1);
    NMissionController* m = controller->nMissionController.get();
    // Makes sure the intended mission is running before its trailer is examined.
    ASSERT_EQ(m, controller->missions[size_t(c.mission)]->GetComponent<NMissionController>());
    GameObject* lifter = m->tempTrailer->GetComponent<TruckTrailer>()->doubleDeckerLifter.get();
    ASSERT_NE(lifter, nullptr);
    EXPECT_EQ(lifter->activeSelf(), c.shown);
}

// Each of the last two rows changes one condition of the first, the mission number or the mode, so
// both are shown to be needed.
INSTANTIATE_TEST_SUITE_P(Missions, CoreDoubleDecker,
                         ::testing::Values(LifterCase{"LimoEleven", "Limo", 11, true},
                                           LifterCase{"LimoTwelve", "Limo", 12, false},
                                           LifterCase{"SportsEleven", "Sports", 11, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test::core
