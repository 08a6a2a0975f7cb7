/*
 * Loads the gameplay scene afresh for each trip, sets a car down at the starting lot, plans a lane
 * route from where it has settled, and lets a pilot drive the car's controller until it arrives or
 * time runs out. The pilot acts before the world ticks, and both use the same 1/60 s step. World,
 * physics and resources are shared static state, so the fixture resets them around every trip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/autopilot/DrivePilot.h"
#include "game/autopilot/LaneRoute.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroSettings.h"

namespace quill {
namespace {

// Drives across the gameplay city along its lanes, without traffic: the roads, junctions and
// lots must let a car through from any lot to any other.
struct Trip {
    const char* name;
    Vector3 from, to;
    float heading;
};
void PrintTo(const Trip& t, std::ostream* os) {
    *os << t.name;
}

class CityDrive : public ::testing::TestWithParam<Trip> {
protected:
    static void SetUpTestSuite() {}
    void SetUp() override {
        World::Get().Reset();
        Physics::ResetSettings();
        KestroSettings::Reset();
        // Must come before the scene is loaded, so that loading already follows the deterministic
        // setting.
        SceneManager::SetDeterministic(true);
        SceneManager::LoadSceneNow("GamePlay");
        // One tick lets the loaded objects start before the unneeded ones are looked up and
        // switched off.
        World::Get().Tick(1.0 / 60);
        // Only the city is needed: park the game's own objects.
        for (const char* name : {"GameController", "Missions"})
            if (GameObject* go = GameObject::Find(name)) go->SetActive(false);
    }
    void TearDown() override {
        World::Get().Reset();
        Resources::Clear();
        Physics::ResetSettings();
    }
};

TEST_P(CityDrive, ArrivesAtTheOtherLot) {
    const Trip& trip = GetParam();
    GameObject* t = Resources::Load("Vehicles/KestroCar");
    ASSERT_NE(t, nullptr);
    GameObject* car =
        Instantiate(t, trip.from + Vector3{0, 0.1f, 0}, Quaternion::Euler(0, trip.heading, 0));
    auto* c = car->GetComponent<KestroCarController>();
    // Half a second for the car to drop the 0.1 it was placed above the ground and settle; the
    // route is then planned from its real position and heading.
    for (int i = 0; i < 30; ++i) World::Get().Tick(1.0 / 60);
    const auto route =
        LaneRoute::Plan(car->transform()->position(), car->transform()->forward(), trip.to);
    ASSERT_GE(route.size(), 3u);
    DrivePilot pilot(route, {});
    float time = 0;
    // The limit is 240 simulated seconds, about 14,400 ticks, so a stuck car ends in a failure
    // rather than an endless loop.
    for (; time < 240 && !pilot.arrived(); time += 1.0f / 60) {
        pilot.Drive(*c, 1.0f / 60);
        World::Get().Tick(1.0 / 60);
    }
    const Vector3 at = car->transform()->position();
    EXPECT_TRUE(pilot.arrived()) << "stuck at " << at.x << "," << at.z << " heading for point "
                                 << pilot.target() << " of " << route.size();
    // Still upright and on the ground.
    EXPECT_GT(Vector3::Dot(car->transform()->up(), Vector3::up()), 0.9f);
    EXPECT_NEAR(at.y, trip.to.y, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(
    City, CityDrive,
    ::testing::Values(Trip{"DepotToPort", {-75, 0, -75}, {75, 0, 225}, 0},
                      Trip{"PortToWestLot", {60, 0, 200}, {-225, 0, 75}, 180},
                      Trip{"HeliportToMarket", {75, 0, -225}, {225, 0, 225}, 90},
                      Trip{"SouthLotToEastLot", {-75, 0, -225}, {225, 0, -75}, 270}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill
