#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "SceneTicks.h"
#include "SpeedHold.h"
#include "damageScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "game/mission/MissionPathFollower.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficWaypoint.h"
#include "packages/vehicle/KestroPlayerVehicle.h"

namespace quill::test::damage {
namespace {

// The shipped truck against a shipped traffic car on a level road: the car stops for the
// truck, and the truck can push a stopped car as far as a braked car lets itself be pushed.
class TrafficShove : public DamageScene {
protected:
    void SetUp() override {
        DamageScene::SetUp();
        OpenScene();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 2000});
        truck = Instantiate(Resources::Load("AmericanTrucks/AmericanTruck1"), {0, 0, 0},
                            Quaternion::identity());
        truck->GetComponent<MissionPathFollower>()->SetEnabled(false);  // no route here
        body = truck->GetComponent<Rigidbody>();
    }
    void TearDown() override {
        KestroPlayerVehicle::Clear();
        DamageScene::TearDown();
    }
    TrafficCar* Car(Vector3 at, float heading) {
        GameObject* go = Instantiate(Resources::Load("Traffic/TrafficCar1"), at,
                                     Quaternion::Euler(0, heading, 0));
        return go->GetComponent<TrafficCar>();
    }
    float TruckSpeed() const { return body->velocity().magnitude(); }
    float Nose() const { return truck->transform()->position().z + 4.2f; }
    // Up to `speed`, then on at it until the nose is `gap` m short of `z`.
    void DriveUpTo(float speed, float z, float gap) {
        ASSERT_TRUE(SceneTicks::RunUntil(
            [&] {
                HoldSpeed(truck, speed);
                return Nose() > z - gap;
            },
            60));
    }
    void Hold(float speed, float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            HoldSpeed(truck, speed);
            SceneTicks::Frames(1);
        }
    }

    GameObject* truck = nullptr;
    Rigidbody* body = nullptr;
};

struct ShoveCase {
    const char* name;
    float speed;    // m/s the truck hits the car's tail with, and holds
    float heading;  // of the car: 0 its tail to the truck, 90 its side
};
void PrintTo(const ShoveCase& c, std::ostream* os) {
    *os << c.name;
}

class TrafficShoved : public TrafficShove, public ::testing::WithParamInterface<ShoveCase> {};

TEST_P(TrafficShoved, ATruckPushesAStoppedCarAsABrakedCarWouldGo) {
    const ShoveCase& c = GetParam();
    TrafficCar* car = Car({0, 0, 60}, c.heading);
    SceneTicks::Frames(2);
    const float near = 60 - (c.heading == 0 ? 2.2f : 0.9f);
    DriveUpTo(c.speed, near, 0.5f);
    const float met = TruckSpeed();
    // One second of pushing with the gas held.
    float carTop = 0;
    for (int i = 0; i < 60; ++i) {
        HoldSpeed(truck, c.speed);
        SceneTicks::Frames(1);
        carTop = std::max(carTop, car->GetComponent<Rigidbody>()->velocity().magnitude());
    }
    const float moved = car->transform()->position().z - 60;
    EXPECT_GT(TruckSpeed(), 0.4f * met) << "m/s: the truck was not stopped dead";
    EXPECT_GT(moved, 0.4f * met) << "m the car was pushed in a second";
    // No hit can send it off faster than a perfectly elastic one of these masses.
    const float m = 1200, M = body->mass();
    EXPECT_LT(carTop, 2 * M / (M + m) * met + 0.1f) << "m/s";
    // Let go: once the truck stands, the car's brakes have it stopped within what they hold.
    truck->GetComponent<KestroCarController>()->SetScriptedInput({0, 0, 0, 1});
    ASSERT_TRUE(SceneTicks::RunUntil([&] { return TruckSpeed() < 0.05f; }, 10));
    const float from = car->transform()->position().z;
    const float v = car->GetComponent<Rigidbody>()->velocity().magnitude();
    SceneTicks::RunFor(2);
    EXPECT_LT(car->GetComponent<Rigidbody>()->velocity().magnitude(), 0.05f);
    EXPECT_LT(car->transform()->position().z - from, v * v / (2 * car->brakeGrip) + 0.05f)
        << "m it slid on its own";
    EXPECT_NEAR(car->transform()->up().y, 1, 1e-3f) << "upright";
    EXPECT_NEAR(car->transform()->position().y, 0, 0.01f) << "on the road";
}

INSTANTIATE_TEST_SUITE_P(Hits, TrafficShoved,
                         ::testing::Values(ShoveCase{"TailAt5", 5, 0}, ShoveCase{"TailAt15", 15, 0},
                                           ShoveCase{"SideAt5", 5, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

// A car driving up to the truck standing in its lane stops short of it, and once the truck
// has pushed it aside and it has come to rest, it drives on along its lane.
TEST_F(TrafficShove, ACarStopsForTheTruckAndDrivesOnAfterAShove) {
    std::vector<TrafficWaypoint*> lane;
    for (int i = 0; i <= 20; ++i) {
        GameObject* go = GameObject::Create("Lane" + std::to_string(i));
        go->transform()->SetPosition({0, 0, 100.0f - 10.0f * float(i)});  // towards the truck
        lane.push_back(go->AddComponent<TrafficWaypoint>());
    }
    for (size_t i = 0; i + 1 < lane.size(); ++i) lane[i]->next = {lane[i + 1]};
    truck->GetComponent<KestroCarController>()->SetScriptedInput({0, 0, 0, 1});
    TrafficCar* car = Car({0, 0, 100}, 180);
    car->Place(lane[0], lane[1]);
    ASSERT_TRUE(SceneTicks::RunUntil([&] { return car->parked(); }, 30));
    SceneTicks::RunFor(1);
    const float front = car->transform()->position().z - 2.2f;
    EXPECT_EQ(car->hold(), TrafficHold::Obstacle);
    EXPECT_GT(front - Nose(), 0.5f) << "m short of the truck";
    EXPECT_EQ(game->vehicleHealth, 1.0f) << "they never touched";
    EXPECT_LT(TruckSpeed(), 0.05f);

    // Pushed back along its own lane, then left alone: it drives on.
    DriveUpTo(4, front, 0.3f);
    Hold(4, 2);
    truck->GetComponent<KestroCarController>()->SetScriptedInput({0, 0, 0, 1});
    EXPECT_TRUE(car->parked());
    EXPECT_GT(car->transform()->position().z - 2.2f, front + 2) << "m it was pushed back";
    // The truck backs off out of its way.
    truck->GetComponent<KestroCarController>()->SetScriptedInput({0, 0.6f, 0, 0});
    SceneTicks::RunFor(4);
    truck->GetComponent<KestroCarController>()->SetScriptedInput({0, 0, 0, 1});
    ASSERT_TRUE(SceneTicks::RunUntil([&] { return !car->parked(); }, 10)) << "drives on";
    EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic());
}

}  // namespace
}  // namespace quill::test::damage
