/*
 * Spawns a mission's trailers and runs the car-by-car drop-off of a transport mission.
 * ActivateMission calls SpwanTrailer, which branches on GameManager's isCarTransportMission: it
 * either brings on car 0 beside a frozen trailer or loads the cars onto a free one.
 * ActivateNewParkingPoint then brings on later cars by index and, once the index runs past the
 * parking points, ends the transport phase. `trailers` and `parkedCars` record what was spawned so
 * that it can be destroyed later.
 */
#include "game/mission/MissionHandler.h"

#include <stdexcept>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mission/CarParkingPoint.h"
#include "game/mission/DeliveryParkingPoint.h"
#include "game/mission/GameHandler.h"
#include "game/mission/ListEntry.h"
#include "game/mission/RequiredRef.h"
#include "game/session/GameManager.h"
#include "packages/vehicle/KestroCamera.h"
#include "packages/vehicle/KestroCarController.h"

namespace quill {

namespace {
// The last mission number that gets a trailer, so 0 to 14 are accepted, both ends included.
constexpr int kLastTrailerMission = 14;
constexpr int kTwoTrailerMission = 11;

}  // namespace

void MissionHandler::ActivateMission() {
    const int number = GameManager::Instance().mission_no;
    if (number < 0 || number > kLastTrailerMission) return;
    SpwanTrailer("KestroAssets/CarTrailer", 0);
    // The second argument picks the entry of startingTrailerPositions, so this mission needs at
    // least three entries there, with 0 and 2 set.
    if (number == kTwoTrailerMission) SpwanTrailer("KestroAssets/IronTrailer", 2);
}

void MissionHandler::SpwanTrailer(const std::string& path, int index) {
    GameObject* original = Resources::Load(path);
    if (!original)
        throw std::runtime_error("MissionHandler on '" + name() + "': no trailer template at " +
                                 "resources/" + path);
    const Transform* start =
        SetEntry(*this, startingTrailerPositions, index, "startingTrailerPositions");
    GameObject* trailer = Instantiate(original, start->position(), start->rotation());
    // Recorded before the remaining references are checked: if one of them is unset and throws,
    // OnDisable can still find and destroy this trailer.
    trailers.push_back(trailer);

    GameHandler& handler = *Required(*this, gameHandler, "gameHandler");
    GameObject* endPoint = Required(handler, handler.endParkingPoint, "endParkingPoint");
    GameObject* prefab = Required(*this, carParkingPrefab, "carParkingPrefab");
    Rigidbody* body = trailer->GetComponent<Rigidbody>();
    if (!body)
        throw std::runtime_error("MissionHandler on '" + name() + "': trailer " + path +
                                 " has no Rigidbody");
    if (GameManager::Instance().isCarTransportMission) {
        endPoint->SetActive(false);
        const Transform* at = SetEntry(*this, carSpawnPositions, 0, "carSpawnPositions");
        GameObject* car =
            Instantiate(SetEntry(*this, cars, 0, "cars"), at->position(), at->rotation());
        parkedCars.push_back(car);
        AimAt(car);
        const Transform* parkAt = SetEntry(*this, carParkingPoints, 0, "carParkingPoints");
        // The parking object is moved, not instantiated. One object serves the cars in turn, and
        // ActivateNewParkingPoint moves the same one on.
        prefab->transform()->SetPositionAndRotation(parkAt->position(), parkAt->rotation());
        // The object may carry either kind of parking component; whichever is there has its count
        // put back to 0 for the new mission.
        if (auto* point = prefab->GetComponent<CarParkingPoint>()) point->count = 0;
        if (auto* point = prefab->GetComponent<DeliveryParkingPoint>()) point->count = 0;
        body->SetConstraints(RigidbodyConstraints::FreezeAll);
    } else {
        body->SetConstraints(RigidbodyConstraints::None);
        endPoint->SetActive(true);
        prefab->SetActive(false);
        // Car i needs a spawn position at the same index. With three cars and two positions, i = 2
        // makes SetEntry throw, naming carSpawnPositions[2].
        for (size_t i = 0; i < cars.size(); ++i) {
            const Transform* at = SetEntry(*this, carSpawnPositions, long(i), "carSpawnPositions");
            // These cars are parented to the trailer and travel with it. Unlike transport cars
            // they are not added to `parkedCars`.
            Instantiate(SetEntry(*this, cars, long(i), "cars"), at->position(), at->rotation(),
                        trailer->transform());
        }
        const Transform* end = Required(*this, endingPosition, "endingPosition");
        endPoint->transform()->SetPositionAndRotation(end->position(), end->rotation());
    }
}

void MissionHandler::ActivateNewParkingPoint(int index) {
    GameObject* prefab = Required(*this, carParkingPrefab, "carParkingPrefab");
    // The limit is the number of parking points, not of cars. With three points, indices 0 to 2
    // bring on a car and 3 ends the phase; a negative index ends it too.
    if (index >= 0 && size_t(index) < carParkingPoints.size()) {
        const Transform* at = SetEntry(*this, carSpawnPositions, index, "carSpawnPositions");
        GameObject* car =
            Instantiate(SetEntry(*this, cars, index, "cars"), at->position(), at->rotation());
        parkedCars.push_back(car);
        AimAt(car);
        // Only the position changes here; the parking object keeps the rotation it had.
        prefab->transform()->SetPosition(
            SetEntry(*this, carParkingPoints, index, "carParkingPoints")->position());
        prefab->SetActive(true);
        return;
    }
    // With the flag cleared, a later SpwanTrailer takes the delivery branch. It is cleared before
    // SetNextMission, so that call already sees the new state.
    GameManager::Instance().isCarTransportMission = false;
    while (!parkedCars.empty()) {
        // A car that is already gone resolves to null; its entry is then simply dropped.
        if (GameObject* car = parkedCars.front().get()) Destroy(car);
        parkedCars.erase(parkedCars.begin());
    }
    prefab->SetActive(false);
    Required(*this, gameHandler, "gameHandler")->SetNextMission();
}

// The follow camera takes the new car; the car's vehicle controller is what it follows.
void MissionHandler::AimAt(GameObject* car) const {
    GameHandler& handler = *Required(*this, gameHandler, "gameHandler");
    // The controller may sit on a child, even an inactive one. The camera is given the object that
    // holds the controller, which need not be the car's root.
    KestroCarController* drive = car->GetComponentInChildren<KestroCarController>(true);
    if (!drive)
        throw std::runtime_error("MissionHandler on '" + name() + "': car '" + car->name +
                                 "' has no KestroCarController");
    Required(handler, handler.kestroCam, "kestroCam")->SetTarget(drive->gameObject());
}

// Only the trailers are destroyed here; the cars in `parkedCars` are removed when
// ActivateNewParkingPoint ends the transport phase.
void MissionHandler::OnDisable() {
    for (const Ref<GameObject>& trailer : trailers)
        if (GameObject* t = trailer.get()) Destroy(t);
    trailers.clear();
}

namespace {
Registration<MissionHandler, Behaviour> missionHandlerType("MissionHandler", [](auto& t) {
    t.Field("minutes", &MissionHandler::minutes);
    t.Field("seconds", &MissionHandler::seconds);
    t.Field("startingTrailerPositions", &MissionHandler::startingTrailerPositions);
    t.Field("trailerRewards", &MissionHandler::trailerRewards);
    t.Field("endingPosition", &MissionHandler::endingPosition);
    t.Field("trailers", &MissionHandler::trailers);
    t.Field("carSpawnPositions", &MissionHandler::carSpawnPositions);
    t.Field("cars", &MissionHandler::cars);
    t.Field("carParkingPoints", &MissionHandler::carParkingPoints);
    t.Field("carParkingPrefab", &MissionHandler::carParkingPrefab);
    t.Field("gameHandler", &MissionHandler::gameHandler);
    t.Field("parkedCars", &MissionHandler::parkedCars);
    t.Method("ActivateMission", &MissionHandler::ActivateMission);
    t.Method("SpwanTrailer", &MissionHandler::SpwanTrailer);
    t.Method("ActivateNewParkingPoint", &MissionHandler::ActivateNewParkingPoint);
});
}  // namespace

}  // namespace quill
