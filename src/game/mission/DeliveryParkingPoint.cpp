/*
 * Times how long an accepted vehicle stays inside the trigger and reports a completed stay to the
 * mission script. Entering starts the ParkingTime coroutine and the progress bar, which Update
 * fills while isParking is set; leaving early stops both. When the wait runs out, the coroutine
 * clears that state, works out the next parking place and passes it to the MissionHandler.
 */
#include "game/mission/DeliveryParkingPoint.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/mission/GameHandler.h"
#include "game/mission/MissionHandler.h"
#include "game/session/GameManager.h"

namespace quill {

void DeliveryParkingPoint::Update() {
    // Adds this frame's share of the wait: with parkingTime 3, a frame of 0.03 s adds 0.01. The
    // test for a positive time also keeps the division valid.
    if (isParking && parkingProgress && parkingTime > 0)
        parkingProgress->SetFillAmount(parkingProgress->fillAmount() +
                                       Time::deltaTime / parkingTime);
}

void DeliveryParkingPoint::ShowProgress(bool on) {
    if (parkingProgress) parkingProgress->gameObject()->SetActive(on);
}

void DeliveryParkingPoint::OnTriggerEnter(Collider* other) {
    // Objects with another tag neither start a wait nor restart a running one.
    if (!other->gameObject()->CompareTag(acceptTag)) return;
    if (parkingProgress) parkingProgress->SetFillAmount(0);
    ShowProgress(true);
    isParking = true;
    waiting = other->gameObject();
    StopCoroutine("ParkingTime");  // the wait is for the latest arrival
    StartCoroutine("ParkingTime");
}

void DeliveryParkingPoint::OnTriggerExit(Collider* other) {
    // Only the one waiting: the car parked before stays behind when the point moves on, and
    // its leaving must not cancel the next car's wait.
    if (other->gameObject() != waiting.get()) return;
    ShowProgress(false);
    isParking = false;
    waiting = nullptr;
    StopCoroutine("ParkingTime");
}

Routine DeliveryParkingPoint::ParkingTime() {
    co_await WaitForSeconds(parkingTime);
    // The wait is cleared before the lookups below, which can throw, so the bar does not stay on
    // screen and a later exit of this object cancels nothing.
    isParking = false;
    waiting = nullptr;
    ShowProgress(false);
    GameHandler* handler = gameHandler.get();
    if (!handler) handler = FindObjectOfType<GameHandler>();
    MissionHandler* mission = handler ? handler->missionHandler.get() : nullptr;
    if (!mission)
        throw NullReferenceException("DeliveryParkingPoint on '" + name() +
                                     "': no GameHandler with a running mission");
    const int places = int(mission->carParkingPoints.size());
    int next = places;  // a delivered trailer finishes the mission
    // With three places the cars give 1, 2 and 3; the third equals places and marks the mission
    // done. A "Trailer" point leaves count alone.
    if (acceptTag == "Car") next = ++count;
    if (next >= places) GameManager::Instance().isMissionDone = true;
    Debug::Log("Delivered to " + name() + " (" + std::to_string(next) + "/" +
               std::to_string(places) + ")");
    mission->ActivateNewParkingPoint(next);
}

namespace {
Registration<DeliveryParkingPoint, Behaviour> deliveryParkingPointType(
    "DeliveryParkingPoint", [](auto& t) {
        t.Field("acceptTag", &DeliveryParkingPoint::acceptTag);
        t.Field("parkingTime", &DeliveryParkingPoint::parkingTime);
        t.Field("count", &DeliveryParkingPoint::count);
        t.Field("gameHandler", &DeliveryParkingPoint::gameHandler);
        t.Field("parkingProgress", &DeliveryParkingPoint::parkingProgress);
        t.Field("isParking", &DeliveryParkingPoint::isParking);
        t.Field("waiting", &DeliveryParkingPoint::waiting);
        // The coroutine is started and stopped by this string, so the name here and in those calls
        // must stay the same.
        t.Method("ParkingTime", &DeliveryParkingPoint::ParkingTime);
    });
}  // namespace

}  // namespace quill
