/*
 * Detects a car held in the trigger for the full wait, swaps it for a fake one and tells the story
 * or challenge script. The trigger events start and stop the ParkingTime coroutine, which alone
 * decides success; Update merely draws the bar. The mission script is looked up on enabling, or
 * after the first parked car if the controller was not there yet.
 */
#include "game/mission/CarParkingPoint.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/mission/LateBinding.h"
#include "game/mission/ListEntry.h"
#include "game/mission/NGameController.h"
#include "game/mission/NMissionController.h"
#include "game/session/GameManager.h"

namespace quill {

void CarParkingPoint::OnEnable() {
    // A point active when the scene loads may wake before the controller; it looks again
    // when a car has parked.
    if (NGameController::Instance) FindMissionScript();
}

// Fills only the reference that belongs to the current mode, so ParkingTime has to test the one
// for its own mode.
void CarParkingPoint::FindMissionScript() {
    GameManager& gm = GameManager::Instance();
    NGameController& controller = *NGameController::Instance;
    if (gm.isChallengeMode) {
        GameObject* holder = SetEntry(controller, controller.challengeMissions,
                                      gm.challengeMissionNumber, "challengeMissions");
        nChallengeControl = LateBinding::On(holder, "NChallengeControl");
    } else {
        GameObject* holder =
            SetEntry(controller, controller.missions, gm.missionNumber, "missions");
        nMissionController = holder->GetComponent<NMissionController>();
    }
}

void CarParkingPoint::Update() {
    // The steps add up to a full bar in 3 s: at 0.02 s a frame, each adds about 0.0067, and 150 of
    // them make 1.
    if (isParking && parkingProgress)
        parkingProgress->SetFillAmount(parkingProgress->fillAmount() +
                                       Time::deltaTime / kParkingSeconds);
}

void CarParkingPoint::ShowProgress(bool on) {
    if (parkingProgress) parkingProgress->gameObject()->SetActive(on);
}

void CarParkingPoint::OnTriggerEnter(Collider* other) {
    GameObject* car = other->gameObject();
    if (!car->CompareTag("Car")) return;
    if (parkingProgress) parkingProgress->SetFillAmount(0);
    ShowProgress(true);
    isParking = true;
    Debug::Log(car->name);
    tempCar = car;
    // Started by name so that OnTriggerExit can stop it by the same name.
    StartCoroutine("ParkingTime");
}

void CarParkingPoint::OnTriggerExit(Collider* other) {
    if (!other->gameObject()->CompareTag("Car")) return;
    ShowProgress(false);
    isParking = false;
    StopCoroutine("ParkingTime");
}

// A car that leaves early stops this during the wait, so everything after it runs only for a
// completed parking.
Routine CarParkingPoint::ParkingTime() {
    co_await WaitForSeconds(kParkingSeconds);
    NGameController& controller = *NGameController::Instance;
    // The spawner rides on the car being parked: it is taken off first, or it would go with
    // the car (a destroyed object's children are gone from the call on).
    if (GameObject* spawner = controller.trafficSpawner.get())
        spawner->transform()->SetParent(nullptr);
    if (GameObject* car = tempCar.get()) Destroy(car);
    ++count;

    const bool challenge = GameManager::Instance().isChallengeMode;
    if (challenge ? !nChallengeControl : !nMissionController) FindMissionScript();
    if (challenge)
        LateBinding::Call(*nChallengeControl, "SpawnFakeCar",
                          {Value::ObjectId(transform()->GetInstanceID())});
    else
        nMissionController->SpawnFakeCar(transform());

    // Cleared here too, rather than left to a trigger exit by a car that has been destroyed.
    isParking = false;
    ShowProgress(false);
    // A challenge ends with its first parked car, a story mission when the count matches its list:
    // with 3 cars, at the third. The cinematic gets its target before PlayCinimaticEnd starts it.
    if (challenge || size_t(count) == nMissionController->cars.size()) AimEndCinematic();
    if (!challenge) {
        nMissionController->ActivateNewParkingPoint();
    } else {
        controller.PlayCinimaticEnd();
        gameObject()->SetActive(false);
    }
}

// A missing cinematic costs only a warning; the caller carries on and the mission can still end.
void CarParkingPoint::AimEndCinematic() {
    if (Component* cinematic = LateBinding::Instance("MissionCompleteCinimatic"))
        LateBinding::Set(*cinematic, "target", Value::ObjectId(transform()->GetInstanceID()));
    else
        Debug::LogWarning("CarParkingPoint on '" + name() +
                          "': no MissionCompleteCinimatic to aim at the last parked car");
}

namespace {
Registration<CarParkingPoint, Behaviour> carParkingPointType("CarParkingPoint", [](auto& t) {
    t.Field("tempCar", &CarParkingPoint::tempCar);
    t.Field("nMissionController", &CarParkingPoint::nMissionController);
    t.Field("nChallengeControl", &CarParkingPoint::nChallengeControl);
    t.Field("count", &CarParkingPoint::count);
    t.Field("parkingProgress", &CarParkingPoint::parkingProgress);
    t.Field("isParking", &CarParkingPoint::isParking);
    t.Method("ParkingTime", &CarParkingPoint::ParkingTime);
});
}  // namespace

}  // namespace quill
