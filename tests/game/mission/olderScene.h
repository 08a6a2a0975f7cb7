/*
 * Builds a fresh world for each test, with one GameHandler whose references are wired by hand
 * while its object is still switched off. AddMission then appends a mission's holder, spawn point,
 * trailer starts, cars and parking places, and StartScene adds the start binding, activates the
 * handler and runs a frame, so missions meant to load at the start have to be added before it.
 * Deliver moves a body onto a parking point and steps frames until the wait there has begun and
 * ended. The world, resources, physics settings, preferences, time scale and game manager are
 * global, so Clean runs at both ends of a test.
 */
#pragma once
// The older trailer-delivery mode in miniature: GameHandler with its dialogs, timer text,
// traffic spawner, follow camera and truck; mission holders with MissionHandler; the car
// parking prefab and end parking point as DeliveryParkingPoints; the shipped trailer
// templates under resources/KestroAssets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTicks.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/mission/DeliveryModeStart.h"
#include "game/mission/DeliveryParkingPoint.h"
#include "game/mission/GameHandler.h"
#include "game/mission/MissionHandler.h"
#include "game/session/GameManager.h"
#include "packages/vehicle/KestroCamera.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroPlayerVehicle.h"

namespace quill::test::older {

inline constexpr double kFrame = 1.0 / 60;

struct OlderMissionDesc {
    int minutes = 3;
    int seconds = 20;
    int reward = 700;
    int cars = 2;
};

class OlderScene : public ::testing::Test, public SceneTicks {
protected:
    // Clean comes first so nothing left by another fixture leaks in, and the capture starts before
    // Build so lines logged while building are kept as well.
    void SetUp() override {
        Clean();
        capture_ =
            Debug::AddCapture([this](LogLevel, const std::string& l) { lines.push_back(l); });
        Build();
    }
    // The capture holds `this`, so it has to be removed before the fixture is destroyed. A test
    // may call TearDown and then SetUp to start over; `lines` is not emptied by that, so entries
    // from the earlier round stay in it.
    void TearDown() override {
        Clean();
        Debug::RemoveCapture(capture_);
    }
    static void Clean() {
        World::Get().Reset();
        Resources::Clear();
        Physics::ResetSettings();
        PlayerPrefs::DeleteAll();
        Time::timeScale = 1;
        GameManager::Instance() = GameManager();
        KestroPlayerVehicle::Clear();
    }

    static Transform* Place(GameObject* parent, const std::string& name, Vector3 at,
                            float heading = 0) {
        GameObject* p = Child(parent, name);
        p->transform()->SetPositionAndRotation(at, Quaternion::Euler({0, heading, 0}));
        return p->transform();
    }
    // A body the parking triggers see: kinematic, a box on the tagged root.
    static void Body(GameObject* go, Vector3 size) {
        // Kinematic, because tests move bodies by setting their transform; gravity and contacts
        // then do not push them off the spot.
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<BoxCollider>()->SetSize(size);
    }
    static GameObject* CarTemplate(const std::string& name) {
        GameObject* go = World::Get().CreateSuspended(name);
        // This tag equals the acceptTag that Build gives the car parking point.
        go->tag = "Car";
        Body(go, {2, 1.5f, 4});
        go->AddComponent<KestroCarController>()->registerAsPlayer = false;
        World::Get().MakeTemplate(go);
        return go;
    }
    static GameObject* Point(GameObject* parent, const std::string& name, const std::string& tag,
                             GameHandler* handler) {
        GameObject* go = Child(parent, name, false);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({8, 4, 14});
        auto* p = go->AddComponent<DeliveryParkingPoint>();
        p->acceptTag = tag;
        p->gameHandler = handler;
        return go;
    }

    void Build() {
        scene = GameObject::Create("SampleScene");
        GameObject* go = GameObject::Create("GameHandler");
        // Switched off before the component is added, so the handler cannot start up until the
        // references below are set and someone activates the object.
        go->SetActive(false);
        handler = go->AddComponent<GameHandler>();
        handler->mission_time_text = Child(scene, "MissionTime")->AddComponent<Text>();
        handler->missionCompleteDialog = Child(scene, "MissionCompleteDialog", false);
        handler->missionFailedDialog = Child(scene, "MissionFailedDialog", false);
        handler->pauseDialog = Child(scene, "PauseDialog", false);
        handler->trafficSpwaner = Child(scene, "TrafficSpawner", false);
        handler->kestroCam = Child(scene, "KestroCamera")->AddComponent<KestroCamera>();
        GameObject* truck = Child(scene, "Truck");
        truck->tag = "Truck";
        // Clear of the parking points, which Point leaves at their default position: their 8 by 14
        // boxes reach only 4 and 7 units from the centre.
        truck->transform()->SetPosition({-40, 0, -40});
        Body(truck, {2.5f, 3, 7});
        truck->AddComponent<KestroCarController>()->registerAsPlayer = false;
        handler->selectedTruck = truck;
        handler->endParkingPoint = Point(scene, "EndParkingPoint", "Trailer", handler);
        handler->carParkingPrefab = Point(scene, "CarParkingPoint", "Car", handler);
        missionsRoot = Child(scene, "Missions");
    }

    // The index is the number of missions before this one, which puts mission 0 at x = 0 and
    // mission 1 at x = 300. Places lie between base - 60 and base + 100, so those of two missions
    // do not overlap.
    MissionHandler* AddMission(const OlderMissionDesc& d) {
        const int index = int(handler->missions.size());
        GameObject* holder = Child(missionsRoot, "Mission " + std::to_string(index), false);
        handler->missions.push_back(holder);
        const float base = float(300 * index);
        // missions and spwanPoints grow together, so one index picks both the holder and its spawn
        // point.
        handler->spwanPoints.push_back(Place(holder, "SpawnPoint", {base, 0, -60}, 10));
        auto* m = holder->AddComponent<MissionHandler>();
        m->minutes = d.minutes;
        m->seconds = d.seconds;
        // The second reward is three times the first: the default 700 gives {700, 2100}.
        m->trailerRewards = {d.reward, d.reward * 3};
        m->gameHandler = handler;
        m->carParkingPrefab = handler->carParkingPrefab;
        for (int i = 0; i < 3; ++i)
            m->startingTrailerPositions.push_back(
                Place(holder, "TrailerStart " + std::to_string(i), {base, 0, float(30 * i)}, 90));
        m->endingPosition = Place(holder, "EndPlace", {base + 100, 0, 100}, 180);
        // The prefix keeps template names distinct between missions, such as "M1 Car 0", so
        // ClonesOf can tell their copies apart.
        const std::string tag = "M" + std::to_string(index) + " ";
        // The three car lists grow in step and entry i of each goes together: car 1 spawns at
        // (base + 40, 0, 20) and has its parking place at (base - 60, 0, 40).
        for (int i = 0; i < d.cars; ++i) {
            m->cars.push_back(CarTemplate(tag + "Car " + std::to_string(i)));
            m->carSpawnPositions.push_back(
                Place(holder, "CarSpawn " + std::to_string(i), {base + 40, 0, float(20 * i)}));
            m->carParkingPoints.push_back(
                Place(holder, "CarPark " + std::to_string(i), {base - 60, 0, float(40 * i)}, 45));
        }
        return m;
    }

    // The handler wakes and the scene's start binding loads the current mission.
    void StartScene() {
        // Added while the object is still off, so gameHandler is set before the binding goes live.
        auto* start = handler->gameObject()->AddComponent<DeliveryModeStart>();
        start->gameHandler = handler;
        handler->gameObject()->SetActive(true);
        Frames(1);
    }

    // Puts `what` on the point and runs until the point's wait has completed.
    bool Deliver(GameObject* what, GameObject* point) {
        auto* p = point->GetComponent<DeliveryParkingPoint>();
        what->transform()->SetPosition(point->transform()->position());
        // The start of the wait has to be seen first: isParking is false before the wait as well
        // as after it, so looking only for false would succeed at once.
        if (!RunUntil([&] { return p->isParking; }, 0.5)) {
            ADD_FAILURE() << what->name << " did not start a wait on " << point->name;
            return false;
        }
        // The extra 0.1 leaves room for the wait to finish a few frames past parkingTime; false
        // means it was still running at the limit.
        return RunUntil([&] { return !p->isParking; }, p->parkingTime + 0.1);
    }

    // Matches the whole name, so "M0 Car 1" finds only objects called "M0 Car 1(Clone)", and skips
    // objects that are no longer alive.
    static std::vector<GameObject*> ClonesOf(const std::string& name) {
        std::vector<GameObject*> out;
        for (GameObject* root : World::Get().AllRoots())
            for (Transform* t : root->GetComponentsInChildren<Transform>(true))
                if (t->gameObject()->alive() && t->gameObject()->name == name + "(Clone)")
                    out.push_back(t->gameObject());
        return out;
    }
    static bool Near(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b) < 1e-3f; }

    GameObject* scene = nullptr;
    GameObject* missionsRoot = nullptr;
    GameHandler* handler = nullptr;
    // Text of log lines at every level, as the capture ignores the level.
    std::vector<std::string> lines;

private:
    int capture_ = 0;
};

}  // namespace quill::test::older
