/*
 * Times how long a trailer or helicopter stays inside the trigger and completes the mission when
 * the wait runs out. Entering starts the coroutine and leaving stops it by the same name; leaving
 * early does not take back `winFlag`.
 */
#include "game/mission/ParkingPoint.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mission/NGameController.h"
#include "game/session/GameManager.h"

namespace quill {

namespace {
// The tag is read from the collider's own object, so a collider on a child object needs the tag
// itself.
bool IsCarried(const Collider* other) {
    const GameObject* go = other->gameObject();
    return go->CompareTag("Trailer") || go->CompareTag("Heli");
}
}  // namespace

void ParkingPoint::Start() {
    rend = GetComponent<Renderer>();
    if (!rend) Debug::LogWarning("ParkingPoint on '" + name() + "' has no Renderer to scroll");
}

void ParkingPoint::Update() {
    // Derived from the clock, not summed up per frame: at speed 0.5 the offset is 2 after 4 s.
    if (Renderer* r = rend.get())
        r->material()->SetTextureOffset("_MainTex", {0, float(Time::time * scrollSpeed)});
}

void ParkingPoint::OnTriggerEnter(Collider* other) {
    if (IsCarried(other)) StartCoroutine("ParkingTime");
}

void ParkingPoint::OnTriggerExit(Collider* other) {
    if (IsCarried(other)) StopCoroutine("ParkingTime");
}

Routine ParkingPoint::ParkingTime() {
    NGameController::Instance->winFlag = true;
    co_await WaitForSeconds(parkingTime);
    // No further co_await follows, so leaving the trigger can no longer cut the completion short
    // halfway.
    GameManager& gm = GameManager::Instance();
    gm.isMissionDone = true;
    NGameController& controller = *NGameController::Instance;
    // Detached before the Destroy calls below, which would take it along if it hung under the
    // truck or trailer.
    if (GameObject* spawner = controller.trafficSpawner.get())
        spawner->transform()->SetParent(nullptr);
    if (gm.missionType == "TruckTransport") {
        if (GameObject* truck = GameObject::FindWithTag("Truck")) Destroy(truck);
        if (GameObject* trailer = GameObject::FindWithTag("Trailer")) Destroy(trailer);
    }
    gameObject()->SetActive(false);
    controller.EnableMissionCompleteDialog();
}

namespace {
Registration<ParkingPoint, Behaviour> parkingPointType("ParkingPoint", [](auto& t) {
    t.Field("scrollSpeed", &ParkingPoint::scrollSpeed);
    t.Field("rend", &ParkingPoint::rend);
    t.Field("isTrailer", &ParkingPoint::isTrailer);
    t.Field("parkingTime", &ParkingPoint::parkingTime);
    // The name StartCoroutine and StopCoroutine use; all three must agree.
    t.Method("ParkingTime", &ParkingPoint::ParkingTime);
});
}  // namespace

}  // namespace quill
