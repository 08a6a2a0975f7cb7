/*
 * Moves cars, trailers and helicopters onto parking points and checks the wait, what replaces the
 * parked object and how the mission ends. A car has to stay 3 s; then a look-alike takes its place
 * and either the next car appears or the end cinematic leads to the dialog. The trailer point
 * works differently: it sets the win flag on entry and completes the mission after its own parking
 * time. Crossings are noticed only while frames run, so each move is followed by some. Waits are
 * checked a little before and a little after their limit.
 */
#include "coreScene.h"

namespace quill::test::core {
namespace {

// Parking in a running mission. Cars are kinematic bodies moved by hand into and out of the
// trigger; the physics reports the crossings.
class CoreParking : public CoreScene {
protected:
    // The mission is activated in the first of these frames, so clones and carriers can be looked
    // up as soon as this returns.
    NMissionController* Begin(const MissionDesc& d) {
        NMissionController* m = AddMission(d);
        StartScene();
        Frames(2);
        return m;
    }
    CarParkingPoint* point(NMissionController* m) {
        return m->carParkingPrefab->GetComponent<CarParkingPoint>();
    }
    // Moves `car` onto the point and runs frames until the wait has begun.
    void DriveIn(GameObject* car, NMissionController* m) {
        car->transform()->SetPosition(m->carParkingPrefab->transform()->position());
        // If no wait begins within half a second the helper fails and returns, but the calling
        // test carries on.
        ASSERT_TRUE(RunUntil([&] { return point(m)->isParking; }, 0.5))
            << car->name << " did not start a wait";
    }
    void DriveOut(GameObject* car) {
        // Forty units back is well clear of the trigger; the frames after it let the physics
        // report the exit.
        car->transform()->SetPosition(car->transform()->position() + Vector3{0, 0, -40});
        Frames(3);
    }
    Image* ring(NMissionController* m) { return point(m)->parkingProgress.get(); }
};

TEST_F(CoreParking, ProgressFillsOverThreeSecondsAndTheCarIsReplaced) {
    NMissionController* m = Begin({.cars = 3, .alreadyParked = 2});
    // A Ref, because the car is destroyed during the test and has to be checked afterwards.
    Ref<GameObject> car = CloneOf(m->cars[0]);
    // The spawner rides on the car as its child, so it survives only if it is detached before the
    // car is destroyed.
    Ref<GameObject> spawnerRef = spawner;
    DriveIn(car, m);
    EXPECT_TRUE(ring(m)->gameObject()->activeSelf());
    EXPECT_EQ(point(m)->tempCar.get(), car.get());
    EXPECT_TRUE(Logged(car->name));

    const double start = Time::time;
    RunFor(1.5);
    // The fill is the elapsed share of the 3 s, so about 0.5 at this point. The tolerance allows
    // for two frames of delay in noticing the car.
    EXPECT_NEAR(ring(m)->fillAmount(), (Time::time - start) / 3, 2 * kFrame / 3);
    // 1.5 s and 1.4 s make 2.9 s, just short of the limit; the 0.2 s below go past it.
    RunFor(1.4);
    EXPECT_TRUE(Alive(car)) << "2.9 s are not enough";
    RunFor(0.2);

    EXPECT_FALSE(Alive(car));
    EXPECT_EQ(point(m)->count, 1);
    EXPECT_FALSE(point(m)->isParking);
    EXPECT_FALSE(ring(m)->gameObject()->activeSelf());
    ASSERT_TRUE(Alive(spawnerRef)) << "the spawner went with the car";
    EXPECT_EQ(spawner->transform()->parent(), nullptr) << "the spawner stays behind";

    // The look-alike sits where the car parked, on the trailer.
    GameObject* lookAlike = CloneOf(m->parkedCars[0]);
    ASSERT_NE(lookAlike, nullptr);
    EXPECT_LT(
        Vector3::Distance(lookAlike->transform()->position(), m->carParkingPoints[0]->position()),
        1e-4f);
    EXPECT_EQ(lookAlike->transform()->parent(), m->tempTrailer->transform());

    // The next car is the last waiting one: its look-alike goes, the car starts in its place
    // with the heading of the spawn place of the same index; the target moves on.
    EXPECT_EQ(m->parkedCarsCount, 1);
    EXPECT_TRUE(ClonesOf(m->alreadyParkedCars[1]).empty());
    // With two cars waiting, the one at index 1 is used first; the one at index 0 stays on the
    // trailer for the third car.
    EXPECT_EQ(ClonesOf(m->alreadyParkedCars[0]).size(), 1u);
    GameObject* next = CloneOf(m->cars[1]);
    ASSERT_NE(next, nullptr);
    EXPECT_LT(Vector3::Distance(next->transform()->position(),
                                m->alreadyParkedCarsPositions[1]->position()),
              1e-4f);
    // Position and heading come from different lists: the waiting place gives the position, the
    // spawn place the rotation.
    EXPECT_LT(Quaternion::Angle(next->transform()->rotation(), m->carSpawnPositions[1]->rotation()),
              1e-3f);
    EXPECT_EQ(next->transform()->parent(), dataHolder->transform());
    EXPECT_TRUE(m->carParkingPrefab->activeSelf());
    EXPECT_LT(Vector3::Distance(m->carParkingPrefab->transform()->position(),
                                m->carParkingPoints[1]->position()),
              1e-4f);
}

TEST_F(CoreParking, LeavingAtTwoPointNineSecondsLosesTheProgress) {
    NMissionController* m = Begin({.cars = 2, .alreadyParked = 1});
    Ref<GameObject> car = CloneOf(m->cars[0]);
    // Kept so that the car can be put back at its starting place before it drives in a second
    // time.
    const Vector3 start = car->transform()->position();
    DriveIn(car, m);
    RunFor(2.9);
    EXPECT_GT(ring(m)->fillAmount(), 0.9f);
    DriveOut(car);
    EXPECT_FALSE(point(m)->isParking);
    EXPECT_FALSE(ring(m)->gameObject()->activeSelf());
    // The interrupted wait would have reached 3 s within this second, so a timer left running
    // would show here.
    RunFor(1);
    EXPECT_TRUE(Alive(car)) << "the interrupted wait must not complete";
    EXPECT_EQ(point(m)->count, 0);

    // Back in: from zero, and a full 3 s again.
    car->transform()->SetPosition(start);
    // The car has to be seen outside the trigger for some frames, or driving in would not count as
    // a new crossing.
    Frames(3);
    DriveIn(car, m);
    // 0.05 of the ring is 0.15 s of waiting, so none of the earlier 2.9 s can have been kept.
    EXPECT_LT(ring(m)->fillAmount(), 0.05f);
    RunFor(2.9);
    EXPECT_TRUE(Alive(car));
    RunFor(0.2);
    EXPECT_FALSE(Alive(car));
    EXPECT_EQ(point(m)->count, 1);
}

TEST_F(CoreParking, TheLastCarPlaysTheCinematicThenTheDialog) {
    NMissionController* m = Begin({.cars = 2, .alreadyParked = 1, .cinimaticDelay = 2});
    for (int i = 0; i < 2; ++i) {
        // Looked up inside the loop because the second car is spawned only once the first has been
        // replaced.
        GameObject* car = CloneOf(m->cars[size_t(i)]);
        ASSERT_NE(car, nullptr) << "car " << i;
        DriveIn(car, m);
        RunFor(3.1);
    }
    EXPECT_EQ(m->parkedCarsCount, 2);
    EXPECT_FALSE(m->carParkingPrefab->activeSelf());
    EXPECT_FALSE(kestroCam->activeSelf());
    EXPECT_FALSE(transportHolder->activeSelf());
    EXPECT_TRUE(cinematic->activeSelf());
    EXPECT_FALSE(missionCompleteDialog->activeSelf());
    // The delay of 2 s runs from the completed wait, and the loop has already used about 0.1 s of
    // it. This check comes at about 1.6 s, the next at about 2.2 s.
    RunFor(1.5);
    EXPECT_FALSE(missionCompleteDialog->activeSelf()) << "the cinematic runs its delay first";
    RunFor(0.6);
    EXPECT_TRUE(missionCompleteDialog->activeSelf());
    EXPECT_TRUE(controller->winFlag);
}

TEST_F(CoreParking, HeliShiftingHidesTheDoubleDeckerAfterTheFirstCar) {
    GameObject* doubleDecker = Child(scene, "DoubleDecker");
    doubleDecker->tag = "DoubleDecker";
    NMissionController* m = Begin({.type = "HeliShifting", .cars = 3, .alreadyParked = 2});
    DriveIn(CloneOf(m->cars[0]), m);
    RunFor(3.1);
    EXPECT_FALSE(doubleDecker->activeSelf());
    GameObject* lookAlike = CloneOf(m->parkedCars[0]);
    ASSERT_NE(lookAlike, nullptr);
    EXPECT_EQ(lookAlike->transform()->parent(), m->tempHeli->transform())
        << "look-alikes of a shifting mission ride on the helicopter";

    // Shown again by hand, so that a second hiding would be noticed.
    doubleDecker->SetActive(true);
    DriveIn(CloneOf(m->cars[1]), m);
    RunFor(3.1);
    EXPECT_EQ(m->parkedCarsCount, 2);
    EXPECT_TRUE(doubleDecker->activeSelf()) << "only the first car hides it";
}

TEST_F(CoreParking, ACarriedOverTrailerKeepsWhatWasParkedOnIt) {
    NMissionController* first = Begin({.cars = 1});
    DriveIn(CloneOf(first->cars[0]), first);
    // The mission's only car is parked, which already starts the end cinematic.
    RunFor(3.1);
    // Held as a Ref so that the second mission can be shown to use this very trailer, still alive.
    Ref<GameObject> trailer = first->tempTrailer;
    GameObject* earlier = CloneOf(first->parkedCars[0]);
    ASSERT_NE(earlier, nullptr);
    ASSERT_EQ(earlier->transform()->parent(), trailer->transform());

    // Added while the first mission is still running; the controller looks at the list again in
    // NextMission.
    NMissionController* second = AddMission({.cars = 2, .alreadyParked = 1});
    RunFor(5.1);  // the end cinematic
    ASSERT_TRUE(missionCompleteDialog->activeSelf());
    GameManager::Instance().missionNumber = 1;
    controller->NextMission();
    Frames(1);

    // The trailer found in the scene makes this a continuation, so the second mission puts neither
    // its own trailer nor its waiting look-alike into the scene.
    EXPECT_FALSE(second->isNewEverything);
    EXPECT_EQ(second->tempTrailer.get(), trailer.get());
    EXPECT_TRUE(ClonesOf(second->trailer).empty()) << "no second trailer";
    EXPECT_TRUE(ClonesOf(second->alreadyParkedCars[0]).empty());
    EXPECT_TRUE(Logged("Tra  " + trailer->name));
    EXPECT_EQ(earlier->transform()->parent(), trailer->transform());

    DriveIn(CloneOf(second->cars[0]), second);
    RunFor(3.1);
    GameObject* added = CloneOf(second->parkedCars[0]);
    ASSERT_NE(added, nullptr);
    // New look-alikes join the earlier ones on the same trailer, and the earlier one must not be
    // moved by that.
    EXPECT_EQ(added->transform()->parent(), trailer->transform());
    EXPECT_EQ(earlier->transform()->parent(), trailer->transform());
}

TEST_F(CoreParking, OneCarEndsTheMissionAtOnce) {
    NMissionController* m = Begin({.cars = 1});
    DriveIn(CloneOf(m->cars[0]), m);
    RunFor(3.1);
    EXPECT_EQ(m->parkedCarsCount, 1);
    EXPECT_TRUE(cinematic->activeSelf());
    EXPECT_FALSE(m->carParkingPrefab->activeSelf());
}

TEST_F(CoreParking, TimeOverWhileACarWaits) {
    NMissionController* m = Begin({.cars = 2, .alreadyParked = 1});
    // The clock may be set only after this, because the objective starts the countdown with the
    // mission's own budget and would overwrite an earlier value.
    RunFor(3.1);  // the objective has shown
    // Two seconds on the clock against a wait of three, so time runs out first.
    controller->SetTime(0, 2);
    DriveIn(CloneOf(m->cars[0]), m);
    ASSERT_TRUE(RunUntil([&] { return timeOverDialog->activeSelf(); }, 2.5));
    EXPECT_TRUE(point(m)->isParking) << "the car was still waiting";
    EXPECT_FALSE(controller->isTimeStart);
    EXPECT_FALSE(controller->winFlag);
}

// Trailer and helicopter parking. The trailer parking point ends the mission by itself.
class CoreTrailerParking : public CoreParking {
protected:
    // A body of the given tag, parked a way off the point.
    GameObject* Body(const std::string& name, const std::string& tag, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform()->SetPosition(at);
        // Kinematic, so gravity and collisions leave it where the test puts it, while the trigger
        // still reports it.
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<BoxCollider>()->SetSize({2, 2, 6});
        return go;
    }
    ParkingPoint* trailerPoint(NMissionController* m) {
        return m->carParkingPrefab->GetComponent<ParkingPoint>();
    }
};

TEST_F(CoreTrailerParking, TheTrailerStaysItsParkingTimeAndTheMissionIsWon) {
    ProvideTruck(1);
    NMissionController* m = Begin({.type = "TruckTransport", .cars = 0});
    m->carParkingPrefab->SetActive(true);  // the coupling shows it
    // Replaces the point's own parking time, so the checks below can be placed around 2 s.
    trailerPoint(m)->parkingTime = 2;
    Ref<GameObject> truck = controller->selectedTruck;
    ASSERT_TRUE(Alive(truck));
    Ref<GameObject> trailer = m->tempTrailer;
    ASSERT_TRUE(Alive(trailer));
    Ref<GameObject> spawnerRef = spawner;
    // The trigger notices only objects with physics parts, so the trailer clone is given a body
    // and a collider here.
    trailer->AddComponent<Rigidbody>()->SetIsKinematic(true);
    trailer->AddComponent<BoxCollider>()->SetSize({2, 2, 6});
    // Puts the spawner on the truck, so that destroying the truck would take it along unless it is
    // detached first.
    spawner->transform()->SetParent(truck->transform());

    trailer->transform()->SetPosition(m->carParkingPrefab->transform()->position());
    Frames(3);
    // Entry and completion are separate: the win flag is set at once so time cannot run out during
    // the wait, and isMissionDone follows after the parking time.
    EXPECT_TRUE(controller->winFlag) << "the moment the trailer is in";
    EXPECT_FALSE(GameManager::Instance().isMissionDone);
    RunFor(1.8);
    EXPECT_FALSE(missionCompleteDialog->activeSelf());
    RunFor(0.3);
    EXPECT_TRUE(GameManager::Instance().isMissionDone);
    EXPECT_TRUE(missionCompleteDialog->activeSelf());
    EXPECT_FALSE(cinematic->activeSelf()) << "no end cinematic for a trailer";
    EXPECT_FALSE(m->carParkingPrefab->activeSelf());
    EXPECT_FALSE(Alive(truck));
    EXPECT_FALSE(Alive(trailer));
    ASSERT_TRUE(Alive(spawnerRef)) << "detached before the truck went";
    EXPECT_EQ(spawner->transform()->parent(), nullptr);
}

TEST_F(CoreTrailerParking, BackingOutLeavesTheMissionUnfailableButNotWon) {
    NMissionController* m = Begin({.type = "HeliFlying", .cars = 0});
    // A pad of its own at x = 200, away from the mission's car target, so only the trailer parking
    // point is involved.
    GameObject* point = GameObject::Create("HeliPad");
    point->transform()->SetPosition({200, 0, 0});
    point->AddComponent<BoxCollider>()->SetIsTrigger(true);
    point->GetComponent<BoxCollider>()->SetSize({10, 10, 10});
    point->AddComponent<ParkingPoint>();
    Ref<GameObject> heli = m->tempHeli;
    // The helicopter is moved by hand from here on, so physics must not carry it off the pad.
    heli->GetComponent<Rigidbody>()->SetIsKinematic(true);

    heli->transform()->SetPosition({200, 0, 0});
    Frames(3);
    EXPECT_TRUE(controller->winFlag);
    RunFor(2);
    // The pad's box is 10 wide, so 60 units to the side is clearly outside it.
    heli->transform()->SetPosition({260, 0, 0});
    Frames(3);
    RunFor(2);
    EXPECT_FALSE(GameManager::Instance().isMissionDone);
    EXPECT_FALSE(missionCompleteDialog->activeSelf());
    EXPECT_TRUE(point->activeSelf());
    EXPECT_TRUE(controller->winFlag) << "time can no longer fail the mission";
    EXPECT_TRUE(Alive(heli)) << "only a TruckTransport mission clears truck and trailer";

    // One second on the clock and two to run would normally bring up the time-over dialog; the win
    // flag left set prevents it.
    controller->SetTime(0, 1);
    RunFor(2);
    EXPECT_FALSE(timeOverDialog->activeSelf());
}

// Objects with other tags never start a wait on either point.
struct StrangerCase {
    const char* name;
    const char* tag;
    // Selects both the target that is entered and the signs of a wait that can be checked on it.
    bool carPoint;  // the car parking point, else the trailer parking point
};
void PrintTo(const StrangerCase& c, std::ostream* os) {
    *os << c.name;
}

class CoreStrangers : public CoreTrailerParking,
                      public ::testing::WithParamInterface<StrangerCase> {};

TEST_P(CoreStrangers, StartNoWait) {
    const StrangerCase& c = GetParam();
    NMissionController* m = Begin({.cars = 1});
    GameObject* target = m->carParkingPrefab.get();
    // The mission supplies only a car target, so a trailer point is made for these rows, far
    // enough away that the stranger touches one target at a time.
    if (!c.carPoint) {
        target = MakeTrailerParkingPoint(scene, "TrailerPoint");
        target->transform()->SetPosition({-300, 0, 0});
        target->SetActive(true);
    }
    Ref<GameObject> stranger = Body("Stranger", c.tag, {-100, 0, -100});
    // The stranger is first seen outside, so the move that follows is a real crossing and not an
    // overlap from the start.
    Frames(2);
    stranger->transform()->SetPosition(target->transform()->position());
    // Longer than the 3 s of the car point, so a wait begun by mistake would also have completed.
    RunFor(4);
    // The trailer point sets this flag on entry, so it would give away a wait there; the car point
    // is checked through isParking below.
    EXPECT_FALSE(controller->winFlag);
    EXPECT_TRUE(Alive(stranger));
    EXPECT_TRUE(target->activeSelf());
    EXPECT_FALSE(missionCompleteDialog->activeSelf());
    if (c.carPoint) {
        EXPECT_FALSE(point(m)->isParking);
        EXPECT_EQ(point(m)->count, 0);
    }
}

// The tag that one point accepts is a stranger to the other: "Trailer" is tried on the car point
// and "Car" on the trailer point.
INSTANTIATE_TEST_SUITE_P(Tags, CoreStrangers,
                         ::testing::Values(StrangerCase{"TruckOnCarPoint", "Truck", true},
                                           StrangerCase{"TrafficCarOnCarPoint", "TrafficCar", true},
                                           StrangerCase{"TrailerOnCarPoint", "Trailer", true},
                                           StrangerCase{"TruckOnTrailerPoint", "Truck", false},
                                           StrangerCase{"TrafficCarOnTrailerPoint", "TrafficCar",
                                                        false},
                                           StrangerCase{"CarOnTrailerPoint", "Car", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTrailerParking, TheSurfaceScrollsWithGameTime) {
    GameObject* go = MakeTrailerParkingPoint(scene, "Scrolling");
    go->SetActive(true);
    auto* p = go->GetComponent<ParkingPoint>();
    p->scrollSpeed = 0.25f;
    AddMission({});
    StartScene();
    RunFor(2);
    // The test never assigns rend, so the point has to find the renderer on its own object.
    ASSERT_EQ(p->rend.get(), go->GetComponent<Renderer>());
    const Vector2 offset = p->rend->material()->GetTextureOffset("_MainTex");
    EXPECT_FLOAT_EQ(offset.x, 0);
    // The offset follows the game clock at 0.25 per second, so a clock of 2 s gives 0.5. Only y
    // moves; x stays at 0.
    EXPECT_NEAR(offset.y, Time::time * 0.25, 1e-5);
}

}  // namespace
}  // namespace quill::test::core
