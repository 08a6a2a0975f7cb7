/*
 * Builds a fresh gameplay scene around a test and hands the test the pieces to shape it. SetUp
 * clears the engine's global state and wires an inactive controller; a test then adds missions
 * with AddMission, calls StartScene to wake the controller, and runs frames from there. Cars,
 * trailers and helicopters are built suspended and sealed as templates, so their copies are looked
 * up in the world by clone name. TearDown puts the shared state back, because the world,
 * resources, physics settings, time scale and GameManager outlive a single test.
 */
#pragma once
// The gameplay scene in miniature for the controller, mission script and parking tests: the
// controller with its rigs, dialogs, spawner, timer text and beep; mission holders built from a
// description; car, trailer and helicopter templates; and helpers to drive the frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SceneTicks.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mission/CarParkingPoint.h"
#include "game/mission/NGameController.h"
#include "game/mission/NMissionController.h"
#include "game/mission/ParkingPoint.h"
#include "game/mission/TruckTrailer.h"
#include "game/session/GameManager.h"
#include "packages/drone/DroneController.h"
#include "packages/drone/DroneSound.h"

namespace quill::test::core {

inline constexpr double kFrame = 1.0 / 60;

// What one mission holder carries; positions are laid out from the index so every place
// differs.
struct MissionDesc {
    // AddMission branches on two values: "HeliUnloading" puts a plain prop tagged "Heli" in the
    // trailer slot, and "TruckTransport" gets a trailer parking point. Other types, this default
    // included, get a real trailer template and a car parking point.
    std::string type = "CarLoading";
    int cars = 1;
    // Waiting cars come on top of `cars`: each gets its own template and place, and a large count
    // also raises the number of spawn positions.
    int alreadyParked = 0;
    int minutes = 4;
    int seconds = 30;
    int reward = 1000;
    float cinimaticDelay = 5;
    std::string objective = "Park the cars";
};

class CoreScene : public ::testing::Test, public SceneTicks {
protected:
    // Cleaning comes first so that leftovers of an earlier test cannot leak in. The content root
    // is saved here, before a test can call ProvideTruck, which replaces it.
    void SetUp() override {
        Clean();
        contentRoot_ = ContentLoader::ContentRoot();
        // The callback holds `this`, so TearDown has to remove it; a later log line would
        // otherwise write into a fixture that no longer exists.
        capture_ =
            Debug::AddCapture([this](LogLevel, const std::string& l) { lines.push_back(l); });
        GameManager::Instance() = GameManager();
        BuildController();
    }
    // The world is reset while the capture is still on, so lines logged during the reset still
    // reach `lines`. The content root goes back before the temporary folder it may point to is
    // deleted.
    void TearDown() override {
        Clean();
        Debug::RemoveCapture(capture_);
        ContentLoader::SetContentRoot(contentRoot_);
        GameManager::Instance() = GameManager();
        if (!resourceDir_.empty()) std::filesystem::remove_all(resourceDir_);
    }
    static void Clean() {
        World::Get().Reset();
        Resources::Clear();
        Physics::ResetSettings();
        Time::timeScale = 1;
        // This static pointer would otherwise keep naming a controller from the world that was
        // just reset.
        NGameController::Instance = nullptr;
    }

    // ---- the controller and what it holds ----

    void BuildController() {
        scene = GameObject::Create("GamePlay");
        missionsRoot = Child(scene, "Missions");
        kestroCam = Child(scene, "KestroCamera");
        heliCam = Child(scene, "HeliCamera", false);
        kestroControls = Child(scene, "KestroControls");
        heliControls = Child(scene, "HeliControls", false);
        timeOverDialog = Child(scene, "TimeOverDialog", false);
        missionCompleteDialog = Child(scene, "MissionCompleteDialog", false);
        cinematic = Child(scene, "MissionCompleteCinimatic", false);
        transportHolder = Child(scene, "TranspotationMissionHolder");
        spawner = Child(scene, "TrafficSpawner", false);
        dataHolder = Child(scene, "DataHolder");
        GameObject* timer = Child(scene, "MissionTime");
        timerText = timer->AddComponent<Text>();
        GameObject* beepObject = Child(scene, "Beep");
        beep = beepObject->AddComponent<AudioSource>();
        beep->playOnAwake = false;
        beep->loop = true;
        beep->clip = AudioClip::Synth("core-beep", AudioClip::Wave::Square, 0.5f, 880);

        GameObject* go = GameObject::Create("GameController");
        // Switched off before the component is added, so the controller does not wake while its
        // fields are still null. The wiring below must be complete before StartScene turns the
        // object on.
        go->SetActive(false);
        controller = go->AddComponent<NGameController>();
        controller->kestroCam = kestroCam;
        controller->heliCam = heliCam;
        controller->kestroControls = kestroControls;
        controller->heliControls = heliControls;
        controller->timeOverDialog = timeOverDialog;
        controller->missionCompleteDialog = missionCompleteDialog;
        controller->mssionCompleteCinimatic = cinematic;
        controller->transpotationMissionHolder = transportHolder;
        controller->trafficSpawner = spawner;
        controller->dataHolder = dataHolder->transform();
        controller->mission_time_text = timerText;
        controller->beepAudioSource = beep;
    }
    // The controller wakes (becomes `Instance`); its Start runs on the next frame.
    void StartScene() { controller->gameObject()->SetActive(true); }

    // ---- templates ----
    static Vector3 Place(int group, int index) { return {float(10 * group), 0, float(20 * index)}; }
    static GameObject* Template(const std::string& name, const std::string& tag) {
        // Left suspended so that components and children can be added first; the builders below
        // finish through Seal, which makes the object a template to copy from.
        GameObject* go = World::Get().CreateSuspended(name);
        go->tag = tag;
        return go;
    }
    static GameObject* Seal(GameObject* go) {
        World::Get().MakeTemplate(go);
        return go;
    }
    // A drivable car: tagged "Car", its body and collider on the root.
    static GameObject* CarTemplate(const std::string& name) {
        GameObject* go = Template(name, "Car");
        // Kinematic, so gravity and contacts do not shift a copy from where it is put.
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4});
        return Seal(go);
    }
    static GameObject* PropTemplate(const std::string& name, const std::string& tag = "Untagged") {
        return Seal(Template(name, tag));
    }
    // A trailer as the coupling finds it: tagged "Trailer", its physics component off until
    // coupled, its double-decker lifter hidden.
    static GameObject* TrailerTemplate(const std::string& name) {
        GameObject* go = Template(name, "Trailer");
        auto* physics = go->AddComponent<TruckTrailer>();
        physics->SetEnabled(false);
        GameObject* lifter = World::Get().CreateSuspended("DoubleDeckerLifter");
        // The lifter has to hang under the trailer before Seal, so that it is part of the template
        // together with the field that refers to it.
        lifter->transform()->SetParent(go->transform(), false);
        lifter->SetActive(false);
        physics->doubleDeckerLifter = lifter;
        return Seal(go);
    }
    // A helicopter that flies: flight controller, rotor sound, body, mesh collider.
    static GameObject* HeliTemplate(const std::string& name) {
        GameObject* go = Template(name, "Heli");
        go->AddComponent<Rigidbody>();
        auto* mesh = go->AddComponent<MeshCollider>();
        mesh->SetConvex(true);
        mesh->SetMesh("Cube");
        go->AddComponent<AudioSource>()->playOnAwake = false;
        go->AddComponent<DroneController>();
        go->AddComponent<DroneSound>();
        return Seal(go);
    }

    // ---- mission holders ----
    NMissionController* AddMission(const MissionDesc& d) {
        // Taken before the push, so the first mission is 0. It names the holder, shifts its places
        // along z and prefixes its template names.
        const int index = int(controller->missions.size());
        // Inactive, so the mission script added below does not wake before its fields are filled.
        GameObject* holder = Child(missionsRoot, "Mission " + std::to_string(index), false);
        controller->missions.push_back(holder);
        auto* m = holder->AddComponent<NMissionController>();
        m->currentMissionType = d.type;
        m->minutes = d.minutes;
        m->seconds = d.seconds;
        m->reward = d.reward;
        m->cinimaticDelay = d.cinimaticDelay;
        m->objective = d.objective;
        auto place = [&](const std::string& what, int group, int i) {
            GameObject* p = Child(holder, what + " " + std::to_string(i));
            // Each mission lies 100 further along z: Spawn 1 of mission 1 stands at (20, 0, 20 +
            // 100) = (20, 0, 120). Indexes 0 to 4 stay clear of the next mission; index 5 of
            // mission 0 would share z = 100 with index 0 of mission 1.
            p->transform()->SetPosition(Place(group, i) + Vector3{0, 0, float(100 * index)});
            // The yaw tells places apart as well: group 2, index 1 gets 15 * 3 + 1 = 46 degrees.
            // It does not depend on the mission.
            p->transform()->SetEulerAngles({0, float(15 * (group + 1) + i), 0});
            return p->transform();
        };
        // The prefix keeps template names distinct between missions, which ClonesOf relies on
        // because it matches by name alone.
        const std::string tag = "M" + std::to_string(index) + " ";
        // Filled in step, so cars[i] and parkedCars[i] belong together.
        for (int i = 0; i < d.cars; ++i) {
            m->cars.push_back(CarTemplate(tag + "Car " + std::to_string(i)));
            m->parkedCars.push_back(PropTemplate(tag + "Parked " + std::to_string(i)));
        }
        // One parking place is made even when `cars` is 0, so the list is not empty for a mission
        // without cars.
        for (int i = 0; i < std::max(1, d.cars); ++i)
            m->carParkingPoints.push_back(place("ParkingPlace", 1, i));
        // The larger of the cars after the first and the waiting cars, but at least one: 3 cars
        // with 1 waiting give max(1, max(2, 1)) = 2, and a single car with none waiting still
        // gives 1.
        const int spawns = std::max(1, std::max(d.cars - 1, d.alreadyParked));
        for (int i = 0; i < spawns; ++i) m->carSpawnPositions.push_back(place("Spawn", 2, i));
        for (int i = 0; i < d.alreadyParked; ++i) {
            m->alreadyParkedCars.push_back(PropTemplate(tag + "Waiting " + std::to_string(i)));
            m->alreadyParkedCarsPositions.push_back(place("WaitingPlace", 3, i));
        }
        m->startingTrailerPosition = place("TrailerStart", 4, 0);
        m->heliPosition = place("HeliPlace", 5, 0);
        // For this type the trailer slot holds a bare prop, so looking for a TruckTrailer
        // component on it finds nothing.
        const bool dummyHeli = d.type == "HeliUnloading";
        m->trailer =
            dummyHeli ? PropTemplate(tag + "DummyHeli", "Heli") : TrailerTemplate(tag + "Trailer");
        m->heli = HeliTemplate(tag + "Heli");
        // Unlike the cars, these are not sealed templates but inactive children of the holder, so
        // the original sits in the scene under its mission.
        m->carParkingPrefab = d.type == "TruckTransport"
                                  ? MakeTrailerParkingPoint(holder, tag + "Parking")
                                  : MakeCarParkingPoint(holder, tag + "Parking");
        return m;
    }

    // A trailer parking point: trigger box, scrolling surface, the point.
    static GameObject* MakeTrailerParkingPoint(GameObject* parent, const std::string& name) {
        GameObject* go = Child(parent, name, false);
        auto* box = go->AddComponent<BoxCollider>();
        // A trigger reports overlap without blocking, so the trailer can roll into the box.
        box->SetIsTrigger(true);
        box->SetSize({8, 4, 14});
        go->AddComponent<MeshRenderer>();
        go->AddComponent<ParkingPoint>();
        return go;
    }

    // A car parking point: trigger box, the point, and its progress ring on an inactive child.
    static GameObject* MakeCarParkingPoint(GameObject* parent, const std::string& name) {
        GameObject* go = Child(parent, name, false);
        go->AddComponent<BoxCollider>()->SetIsTrigger(true);
        go->GetComponent<BoxCollider>()->SetSize({6, 4, 8});
        auto* point = go->AddComponent<CarParkingPoint>();
        GameObject* ring = Child(go, "Progress", false);
        auto* image = ring->AddComponent<Image>();
        image->type = Image::Type::Filled;
        point->parkingProgress = image;
        return go;
    }

    // Puts a truck template at resources/AmericanTrucks/AmericanTruck<n> of a fresh content
    // folder (the other resources are not needed here).
    void ProvideTruck(int number) {
        // Only the first call makes the folder and switches the content root; later calls in the
        // same test add files to it. The process id in the name keeps test processes that run at
        // once apart.
        if (resourceDir_.empty()) {
            std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            // Names of parameterised tests contain '/', which would split the folder name into
            // nested directories.
            std::replace(test.begin(), test.end(), '/', '_');
            resourceDir_ = std::filesystem::temp_directory_path() /
                           ("core-mission-" + std::to_string(::getpid()) + "-" + test);
            std::filesystem::create_directories(resourceDir_ / "resources" / "AmericanTrucks");
            ContentLoader::SetContentRoot(resourceDir_);
        }
        // ProvideTruck(3) writes AmericanTruck3.json with one object named AmericanTruck3. The
        // stream is a temporary, so the file is closed when this statement ends and can be loaded
        // right after.
        std::ofstream(resourceDir_ / "resources" / "AmericanTrucks" /
                      ("AmericanTruck" + std::to_string(number) + ".json"))
            << R"({"objects": [{"name": "AmericanTruck)" << number << R"(", "tag": "Truck"}]})";
    }

    // The clones of a template in the scene (by the clone name).
    static std::vector<GameObject*> ClonesOf(const GameObject* templ) {
        std::vector<GameObject*> out;
        for (GameObject* root : World::Get().AllRoots()) {
            // `true` takes in inactive objects, so hidden clones count too. The alive() check
            // leaves out clones already destroyed but not yet freed.
            for (Transform* t : root->GetComponentsInChildren<Transform>(true))
                if (t->gameObject()->alive() && t->gameObject()->name == templ->name + "(Clone)")
                    out.push_back(t->gameObject());
        }
        return out;
    }
    static GameObject* CloneOf(const GameObject* templ) {
        auto all = ClonesOf(templ);
        // Null means either no clone or several, so a non-null result also proves that there is
        // exactly one.
        return all.size() == 1 ? all[0] : nullptr;
    }
    // Alive, through a weak handle (a destroyed object's memory goes at the end of the frame).
    static bool Alive(const Ref<GameObject>& r) { return r.get() != nullptr; }
    // Compares whole lines, not parts of them, against everything captured since SetUp.
    bool Logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Plain pointers to objects the world holds: nothing here deletes them, and they go stale once
    // Clean resets the world.
    GameObject* scene = nullptr;
    GameObject* missionsRoot = nullptr;
    GameObject* kestroCam = nullptr;
    GameObject* heliCam = nullptr;
    GameObject* kestroControls = nullptr;
    GameObject* heliControls = nullptr;
    GameObject* timeOverDialog = nullptr;
    GameObject* missionCompleteDialog = nullptr;
    GameObject* cinematic = nullptr;
    GameObject* transportHolder = nullptr;
    GameObject* spawner = nullptr;
    GameObject* dataHolder = nullptr;
    Text* timerText = nullptr;
    AudioSource* beep = nullptr;
    NGameController* controller = nullptr;
    std::vector<std::string> lines;

private:
    int capture_ = 0;
    std::filesystem::path contentRoot_;
    // Empty until ProvideTruck first runs, which is how TearDown knows whether there is a folder
    // to delete.
    std::filesystem::path resourceDir_;
};

}  // namespace quill::test::core
