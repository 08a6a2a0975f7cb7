#pragma once
// A yard for the trailer tests: a ground box, the shipped truck and trailer templates, a
// follow camera, and helpers to drive frames and read the coupling state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mission/NGameController.h"
#include "game/mission/TrailerConnector.h"
#include "game/mission/TruckTrailer.h"
#include "game/session/GameManager.h"
#include "packages/minimap/MinimapMarker.h"
#include "packages/vehicle/KestroCamera.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroDetachTrailerButton.h"
#include "packages/vehicle/KestroPlayerVehicle.h"
#include "packages/vehicle/KestroWheelCollider.h"

namespace quill::test::trailer {

class TrailerScene : public ::testing::Test {
protected:
    void SetUp() override {
        Clean();
        capture_ =
            Debug::AddCapture([this](LogLevel, const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        Debug::RemoveCapture(capture_);
        Clean();
    }
    static void Clean() {
        World::Get().Reset();
        Resources::Clear();
        Physics::ResetSettings();
        GameManager::Instance() = GameManager();
        KestroPlayerVehicle::Clear();
        KestroDetachTrailerButton::detachAction = nullptr;
        NGameController::Instance = nullptr;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(1.0 / 60);
    }
    static void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }

    static GameObject* Ground() {
        GameObject* g = GameObject::Create("Ground");
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
        return g;
    }
    static GameObject* Spawn(const std::string& path, const Vector3& at, float heading = 0) {
        GameObject* t = Resources::Load(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? Instantiate(t, at, Quaternion::Euler(0, heading, 0)) : nullptr;
    }
    // The follow camera, third person, aimed at `target`.
    static KestroCamera* Camera(GameObject* target) {
        GameObject* go = GameObject::Create("kestroCam");
        auto* cam = go->AddComponent<KestroCamera>();
        cam->SetTarget(target);
        return cam;
    }

    // The truck's connector and the trailer's.
    static TrailerConnector* ConnectorOf(GameObject* truck) {
        return truck->GetComponentInChildren<TrailerConnector>();
    }
    static GameObject* KingpinOf(GameObject* trailerObject) {
        return trailerObject->transform()->Find("TrailerConnector")->gameObject();
    }
    // A trailer placed `gap` metres straight behind where the truck template standing at the
    // origin has its coupling point; spawned before the truck, as a mission does.
    static GameObject* TrailerBehind(const std::string& path, const std::string& truckPath,
                                     float gap) {
        GameObject* t = Resources::Load(truckPath);
        const float hitch = t->transform()->Find("TrailerConnector")->localPosition().z;
        return Spawn(path, {0, 0, hitch - gap});
    }
    static bool Coupled() { return GameManager::Instance().isTrailerAttach; }
    // Backs the truck up until the trailer couples (or `maxSeconds` pass).
    static bool ReverseUntilCoupled(GameObject* truck, float maxSeconds = 10) {
        auto* car = truck->GetComponent<KestroCarController>();
        car->SetScriptedInput({0, 0.4f, 0, 0});  // brake at a standstill backs up
        for (int i = 0; i < int(maxSeconds * 60) && !Coupled(); ++i) Frames(1);
        car->SetScriptedInput({0, 0, 0, 1});
        return Coupled();
    }
    static float HitchGap(GameObject* trailerObject) {
        Vector3 a, b;
        trailerObject->GetComponent<ConfigurableJoint>()->GetAnchors(a, b);
        return (a - b).magnitude();
    }
    static std::vector<KestroWheelCollider*> TrailerWheels(GameObject* trailerObject) {
        return trailerObject->transform()
            ->Find("Wheel Colliders")
            ->gameObject()
            ->GetComponentsInChildren<KestroWheelCollider>(true);
    }

    std::vector<std::string> lines;

private:
    int capture_ = 0;
};

}  // namespace quill::test::trailer
