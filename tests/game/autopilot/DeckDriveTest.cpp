/*
 * Stands a helicopter on flat ground and has a pilot drive a car from behind it, through one
 * waypoint, to a point on the deck. The pilot keeps control for a while after the approach, so the
 * checks cover holding still as well as arriving. The test runs once for each car name in the list
 * at the end, and the world is rebuilt each time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/autopilot/DrivePilot.h"
#include "packages/drone/DroneController.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroSettings.h"

namespace quill {
namespace {

// Every mode's cars can be driven up the ramp onto the deck of a helicopter standing inert,
// as shifting missions ask, and stop there.
class DeckDrive : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        World::Get().Reset();
        Physics::ResetSettings();
        KestroSettings::Reset();
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 thick and centred at -0.5, which puts its top face at y = 0, the height the
        // other positions are measured from.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    }
    void TearDown() override {
        World::Get().Reset();
        Resources::Clear();
        Physics::ResetSettings();
    }
    static GameObject* Place(const std::string& path, const Vector3& at) {
        GameObject* t = Resources::Load(path);
        // ASSERT cannot be used in a function that returns a value, so a missing resource is
        // reported here and the caller stops on the null result.
        EXPECT_NE(t, nullptr) << path;
        return t ? Instantiate(t, at, Quaternion::identity()) : nullptr;
    }
};

TEST_P(DeckDrive, UpTheRampAndStops) {
    GameObject* heli = Place("Helicopters/Helicopter", {0, 0, 0});
    ASSERT_NE(heli, nullptr);
    // A kinematic body is not pushed by contacts, so the car cannot shove the helicopter away or
    // tip it while climbing.
    heli->GetComponent<Rigidbody>()->SetIsKinematic(true);
    heli->GetComponent<DroneController>()->SetEnabled(false);
    heli->GetComponent<MeshCollider>()->SetEnabled(false);
    // The parameter completes the path: "Limo" loads "Cars/LimoCar1".
    GameObject* car = Place("Cars/" + GetParam() + "Car1", {0, 0.1f, -22});
    ASSERT_NE(car, nullptr);
    auto* c = car->GetComponent<KestroCarController>();
    for (int i = 0; i < 30; ++i) World::Get().Tick(1.0 / 60);

    const Vector3 deck{0, 0.55f, -1.5f};
    DrivePilot::Options o;
    o.cruiseSpeed = 12;
    o.arriveSpeed = 4;
    o.stopRadius = 0.8f;
    DrivePilot pilot({{0, 0, -12}, deck}, o);
    // At most 2,400 ticks, or 40 simulated seconds, for the whole approach.
    for (int i = 0; i < 60 * 40 && !pilot.arrived(); ++i) {
        pilot.Drive(*c, 1.0f / 60);
        World::Get().Tick(1.0 / 60);
    }
    // Two more seconds under the pilot's control, so that the speed check below sees a car that
    // has stopped rather than one passing the target.
    for (int i = 0; i < 120; ++i) {
        pilot.Drive(*c, 1.0f / 60);
        World::Get().Tick(1.0 / 60);
    }
    const Vector3 at = car->transform()->position();
    EXPECT_TRUE(pilot.arrived()) << at.x << "," << at.y << "," << at.z;
    EXPECT_NEAR(at.z, deck.z, 2.0f);
    // The deck target is at 0.55 and the ground at 0, so a height above 0.4 tells a car on the
    // deck from one that stopped next to it.
    EXPECT_GT(at.y, 0.4f) << "on the deck, not beside it";
    EXPECT_LT(std::fabs(c->forwardSpeed()), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, DeckDrive, ::testing::Values("Sports", "Limo", "Bike", "Dog"));

}  // namespace
}  // namespace quill
