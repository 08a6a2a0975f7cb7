/*
 * Sets up one story mission and moves it from car to car until the last is parked. Enabling it
 * runs SetUp, which spawns the first car, places the parking marker, finds or spawns the trailer
 * or helicopter the mission type calls for, and fills it with waiting cars if it is new. ShowPanel
 * follows after a delay and starts the countdown in NGameController. For each parked car,
 * SpawnFakeCar leaves a look-alike and ActivateNewParkingPoint raises parkedCarsCount, then brings
 * the next car or starts the end cinematic. SpawnFakeCar indexes by that count, so it has to run
 * before the count is raised.
 */
#include "game/mission/NMissionController.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mission/LateBinding.h"
#include "game/mission/ListEntry.h"
#include "game/mission/NGameController.h"
#include "game/mission/TruckTrailer.h"
#include "game/session/GameManager.h"
#include "packages/drone/DroneController.h"
#include "packages/drone/DroneSound.h"

namespace quill {

namespace {
// Also holds back the countdown, because ShowPanel is what calls SetTime.
constexpr float kObjectiveDelay = 3;

GameObject* Spawn(const GameObject* original, const Transform& at, Transform* parent = nullptr) {
    return Instantiate(original, at.position(), at.rotation(), parent);
}

// Hangs the single traffic spawner on a vehicle so that traffic is centred there. The latest
// caller wins: in a "HeliFlying" mission with cars, the car gets it first and the helicopter then
// takes it over.
void FollowWithSpawner(GameObject* vehicle) {
    GameObject* spawner = NGameController::Instance->trafficSpawner.get();
    if (!spawner) throw NullReferenceException("NGameController.trafficSpawner is not set");
    spawner->transform()->SetPosition(vehicle->transform()->position());
    spawner->transform()->SetParent(vehicle->transform());
    spawner->SetActive(true);
}

// A helicopter flies (armed) or sits as scenery (inert): its flight controller, rotor sound
// and mesh collider on or off, its body dynamic or kinematic.
void ArmHelicopter(GameObject* heli, bool armed) {
    // A helicopter that lacks one of the parts is only logged, and the remaining parts are still
    // switched.
    auto missing = [heli](const char* what) {
        Debug::LogWarning("helicopter '" + heli->name + "' has no " + what);
    };
    if (auto* drone = heli->GetComponentInChildren<DroneController>(true))
        drone->SetEnabled(armed);
    else
        missing("DroneController");
    // The flag is inverted because a kinematic body ignores gravity and forces, which keeps an
    // inert helicopter where it was put. Unlike the other parts, the body is looked for on the
    // root object only.
    if (auto* body = heli->GetComponent<Rigidbody>())
        body->SetIsKinematic(!armed);
    else
        missing("Rigidbody");
    if (auto* collider = heli->GetComponentInChildren<MeshCollider>(true))
        collider->SetEnabled(armed);
    else
        missing("MeshCollider");
    if (auto* sound = heli->GetComponentInChildren<DroneSound>(true))
        sound->SetEnabled(armed);
    else
        missing("DroneSound");
}
}  // namespace

void NMissionController::OnEnable() {
    SetUp();
}

void NMissionController::OnDisable() {
    // The controller may already be gone when the mission is disabled, for example while the scene
    // is unloaded, hence the check.
    if (NGameController* controller = NGameController::Instance.get())
        controller->isTimeStart = false;
}

// The order matters: the mission-type branch sets isNewEverything and the carrier, and the waiting
// cars are spawned from those. NGameController must have set Instance before this runs.
void NMissionController::SetUp() {
    GameManager& gm = GameManager::Instance();
    gameController = FindObjectOfType<NGameController>();
    gm.mission_reward = reward;
    gm.missionType = currentMissionType;
    NGameController& controller = *NGameController::Instance;

    // A mission may have no cars of its own. Otherwise only car 0 is spawned here, and
    // ActivateNewParkingPoint brings the later ones.
    if (!cars.empty()) {
        Transform* at = SetEntry(*this, carSpawnPositions, 0, "carSpawnPositions");
        GameObject* car = Spawn(SetEntry(*this, cars, 0, "cars"), *at, controller.dataHolder);
        FollowWithSpawner(car);
    }

    // Parking point 0 is needed even when the cars list is empty. The marker is moved now and
    // shown further down, so it appears in the right place.
    Transform* target = SetEntry(*this, carParkingPoints, 0, "carParkingPoints");
    carParkingPrefab->transform()->SetPositionAndRotation(target->position(), target->rotation());

    if (currentMissionType == "HeliFlying") {
        UseHelicopter();
    } else if (currentMissionType == "HeliUnloading") {
        controller.kestroCam->SetActive(true);
        controller.heliCam->SetActive(false);
        controller.kestroControls->SetActive(true);
        controller.heliControls->SetActive(false);
        SpawnDummyHeli();
    } else {
        // Every type other than the two above ends here, including "HeliShifting", which gets a
        // trailer as well as the inert helicopter spawned below.
        SpawnTrailer();
    }

    // A carrier found in the scene keeps the cars it already has, so the waiting cars are added
    // only to a newly spawned one.
    if (isNewEverything) {
        SpawnAlreadyParkedCars();
    } else {
        // A carried-over trailer keeps the look-alikes earlier missions parked on it.
        Debug::Log("Tra  " + (tempTrailer ? tempTrailer->name : std::string()));
    }

    if (currentMissionType != "TruckTransport") carParkingPrefab->SetActive(true);
    if (currentMissionType == "HeliShifting") SpawnInertHeli();
    Invoke("ShowPanel", kObjectiveDelay);
}

// Prefers a helicopter already in the scene, found by its tag, so that cars loaded on it earlier
// come along. It may have been left inert by SpawnInertHeli and is therefore armed again; a new
// copy keeps the state its template has.
void NMissionController::UseHelicopter() {
    NGameController& controller = *NGameController::Instance;
    if (GameObject* existing = GameObject::FindWithTag("Heli")) {
        isNewEverything = false;
        tempHeli = existing;
        ArmHelicopter(existing, true);
    } else {
        isNewEverything = true;
        if (!heli) throw NullReferenceException(name() + ": NMissionController.heli is not set");
        tempHeli = Spawn(heli, *heliPosition);
    }
    controller.kestroCam->SetActive(false);
    controller.heliCam->SetActive(true);
    controller.kestroControls->SetActive(false);
    controller.heliControls->SetActive(true);
    FollowWithSpawner(tempHeli);
}

void NMissionController::SpawnAlreadyParkedCars() {
    const bool onHeli = currentMissionType == "HeliFlying" || currentMissionType == "HeliUnloading";
    // The two helicopter types keep their carrier in tempHeli, the rest in tempTrailer, so the
    // matching set-up method must have filled that field by now.
    GameObject* carrier = onHeli ? tempHeli.get() : tempTrailer.get();
    // A missing carrier matters only if there are cars to put on it; with an empty list the method
    // does nothing.
    if (!alreadyParkedCars.empty() && !carrier)
        throw NullReferenceException(name() + ": no " + (onHeli ? "helicopter" : "trailer") +
                                     " to carry the already parked cars");
    // Car i stands at position i and becomes a child of the carrier, so it moves with it.
    for (size_t i = 0; i < alreadyParkedCars.size(); ++i) {
        Transform* at =
            SetEntry(*this, alreadyParkedCarsPositions, long(i), "alreadyParkedCarsPositions");
        Spawn(SetEntry(*this, alreadyParkedCars, long(i), "alreadyParkedCars"), *at,
              carrier->transform());
    }
}

void NMissionController::SpawnInertHeli() {
    if (!heli) throw NullReferenceException(name() + ": NMissionController.heli is not set");
    tempHeli = Spawn(heli, *heliPosition);
    ArmHelicopter(tempHeli, false);
    heli->SetActive(true);
}

// The dialog is optional: without one the objective is only logged, and the countdown starts
// either way.
void NMissionController::ShowPanel() {
    if (Component* panel = LateBinding::Instance("MessageDialog"))
        LateBinding::Call(*panel, "ShowMessage",
                          {Value::String("OBJECTIVE"), Value::String(objective)});
    else
        Debug::LogWarning(name() + ": no MessageDialog for the objective \"" + objective + "\"");
    NGameController::Instance->SetTime(minutes, seconds);
}

void NMissionController::SpawnTrailer() {
    GameManager& gm = GameManager::Instance();
    // Finds the trailer by component, not by tag, so one carried over from an earlier mission is
    // reused together with the cars on it.
    if (TruckTrailer* found = FindObjectOfType<TruckTrailer>()) {
        isNewEverything = false;
        tempTrailer = found->gameObject();
    } else {
        isNewEverything = true;
        if (!trailer)
            throw NullReferenceException(name() + ": NMissionController.trailer is not set");
        tempTrailer =
            Spawn(trailer, *startingTrailerPosition, NGameController::Instance->dataHolder);
    }
    // Mission 11 of the "Limo" mode is the one case that switches on the trailer's lifter, whether
    // the trailer is new or reused. A trailer without TruckTrailer or without a lifter gives a
    // warning and the mission goes on.
    if (gm.gameMode == "Limo" && gm.missionNumber == 11) {
        TruckTrailer* physics = tempTrailer->GetComponent<TruckTrailer>();
        if (GameObject* lifter = physics ? physics->doubleDeckerLifter.get() : nullptr)
            lifter->SetActive(true);
        else
            Debug::LogWarning("trailer '" + tempTrailer->name + "' has no doubleDeckerLifter");
    }
}

// Replaces any helicopter in the scene with a fresh carrier, so isNewEverything is set without a
// test and the waiting cars are spawned again. The copy is made from the trailer field but kept in
// tempHeli, where SpawnAlreadyParkedCars looks for the carrier in "HeliUnloading" missions.
void NMissionController::SpawnDummyHeli() {
    isNewEverything = true;
    if (GameObject* existing = GameObject::FindWithTag("Heli")) Destroy(existing);
    if (!trailer) throw NullReferenceException(name() + ": NMissionController.trailer is not set");
    tempHeli = Spawn(trailer, *heliPosition);
}

void NMissionController::SpawnFakeCar(Ref<Transform> parkingPos) {
    Transform& at = *parkingPos;
    // parkedCarsCount is still the index of the car just parked: 0 for the first, so it gets
    // look-alike 0.
    GameObject* lookAlike = Spawn(SetEntry(*this, parkedCars, parkedCarsCount, "parkedCars"), at);
    // In these two types the car was parked on something that moves, so the look-alike becomes its
    // child and travels with it. In other types it stays where it was placed.
    const char* carrierTag = currentMissionType == "HeliShifting" ? "Heli"
                             : currentMissionType == "CarLoading" ? "Trailer"
                                                                  : nullptr;
    if (!carrierTag) return;
    if (GameObject* carrier = GameObject::FindWithTag(carrierTag))
        lookAlike->transform()->SetParent(carrier->transform());
    else
        Debug::LogWarning(name() + ": no object tagged " + carrierTag + " to carry '" +
                          lookAlike->name + "'");
}

// n is both the number of cars parked so far and the index of the next car and parking point,
// while k runs backwards through the waiting cars. With 4 cars, the calls give n = 1, 2, 3 with k
// = 2, 1, 0, and the fourth gives n = 4 and ends the mission. The waiting list therefore has one
// entry fewer than cars.
void NMissionController::ActivateNewParkingPoint() {
    const long count = long(cars.size());
    const long n = ++parkedCarsCount;
    // Must return here, since n is now one past the last car and parking point.
    if (n == count) {
        NGameController::Instance->PlayCinimaticEnd();
        carParkingPrefab->SetActive(false);
        return;
    }
    // The next car is the waiting one furthest down the lists.
    const long k = count - n - 1;
    GameObject* waitingTemplate = SetEntry(*this, alreadyParkedCars, k, "alreadyParkedCars");
    // SpawnAlreadyParkedCars keeps no references, so the waiting copy is found by its template's
    // name plus "(Clone)". Renaming the copy would leave it standing in the drivable car's place.
    if (GameObject* waiting = GameObject::Find(waitingTemplate->name + "(Clone)")) Destroy(waiting);
    carParkingPrefab->SetActive(true);
    Transform* target = SetEntry(*this, carParkingPoints, n, "carParkingPoints");
    carParkingPrefab->transform()->SetPositionAndRotation(target->position(), target->rotation());
    Transform* place = SetEntry(*this, alreadyParkedCarsPositions, k, "alreadyParkedCarsPositions");
    Transform* heading = SetEntry(*this, carSpawnPositions, k, "carSpawnPositions");
    // The drivable car takes the spot where the waiting one stood, but its heading comes from
    // carSpawnPositions at the same index k. With 4 cars, the first call uses place 2 and heading
    // 2 for car 1.
    Instantiate(SetEntry(*this, cars, n, "cars"), place->position(), heading->rotation(),
                NGameController::Instance->dataHolder);
    // Applies once, after the first car of a "HeliShifting" mission is parked; a scene without an
    // object tagged "DoubleDecker" is left as it is.
    if (n == 1 && currentMissionType == "HeliShifting")
        if (GameObject* doubleDecker = GameObject::FindWithTag("DoubleDecker"))
            doubleDecker->SetActive(false);
}

namespace {
// Invoke finds "ShowPanel" through this table, so that entry must keep matching the string in
// SetUp.
Registration<NMissionController, Behaviour> nMissionControllerType(
    "NMissionController", [](auto& t) {
        t.Field("minutes", &NMissionController::minutes);
        t.Field("seconds", &NMissionController::seconds);
        t.Field("reward", &NMissionController::reward);
        t.Field("cinimaticDelay", &NMissionController::cinimaticDelay);
        t.Field("startingTrailerPosition", &NMissionController::startingTrailerPosition);
        t.Field("endingTrailerPosition", &NMissionController::endingTrailerPosition);
        t.Field("carSpawnPositions", &NMissionController::carSpawnPositions);
        t.Field("carParkingPoints", &NMissionController::carParkingPoints);
        t.Field("alreadyParkedCarsPositions", &NMissionController::alreadyParkedCarsPositions);
        t.Field("cars", &NMissionController::cars);
        t.Field("parkedCars", &NMissionController::parkedCars);
        t.Field("alreadyParkedCars", &NMissionController::alreadyParkedCars);
        t.Field("trailer", &NMissionController::trailer);
        t.Field("carParkingPrefab", &NMissionController::carParkingPrefab);
        t.Field("tempTrailer", &NMissionController::tempTrailer);
        t.Field("tempHeli", &NMissionController::tempHeli);
        t.Field("objective", &NMissionController::objective);
        t.Field("parkedCarsCount", &NMissionController::parkedCarsCount);
        t.Field("currentMissionType", &NMissionController::currentMissionType);
        t.Field("heli", &NMissionController::heli);
        t.Field("heliPosition", &NMissionController::heliPosition);
        t.Field("isNewEverything", &NMissionController::isNewEverything);
        t.Field("gameController", &NMissionController::gameController);
        t.Method("ShowPanel", &NMissionController::ShowPanel);
        t.Method("SpawnTrailer", &NMissionController::SpawnTrailer);
        t.Method("SpawnDummyHeli", &NMissionController::SpawnDummyHeli);
        t.Method("SpawnFakeCar", &NMissionController::SpawnFakeCar);
        t.Method("ActivateNewParkingPoint", &NMissionController::ActivateNewParkingPoint);
    });
}  // namespace

}  // namespace quill
