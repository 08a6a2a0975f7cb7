#include <gtest/gtest.h>

#include <string>

#include "SceneTicks.h"
#include "SpeedHold.h"
#include "damageScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "game/mission/MissionPathFollower.h"
#include "game/mission/PedestrianWalker.h"
#include "packages/vehicle/KestroPlayerVehicle.h"

namespace quill::test::damage {
namespace {

// The shipped truck driven at a held speed into a shipped traffic car or walker standing in
// its way: what the hit costs is judged by the speed they met with.
struct DrivenHit {
    const char* name;
    const char* other;  // template
    float heading;      // of the other, degrees: 180 faces the truck, 90 shows its side
    float speed;        // m/s of the truck
    float cost;
};
void PrintTo(const DrivenHit& c, std::ostream* os) {
    *os << c.name;
}

class DamageDriven : public DamageScene, public ::testing::WithParamInterface<DrivenHit> {
protected:
    void TearDown() override {
        KestroPlayerVehicle::Clear();
        DamageScene::TearDown();
    }
};

TEST_P(DamageDriven, AHitCostsByTheSpeedTheyMetWith) {
    const DrivenHit& c = GetParam();
    OpenScene();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 2000});
    GameObject* truck = Instantiate(Resources::Load("AmericanTrucks/AmericanTruck1"), {0, 0, 0},
                                    Quaternion::identity());
    // No route to guide along here.
    truck->GetComponent<MissionPathFollower>()->SetEnabled(false);
    auto* body = truck->GetComponent<Rigidbody>();
    ASSERT_TRUE(SceneTicks::RunUntil(
        [&] {
            HoldSpeed(truck, c.speed);
            return body->velocity().magnitude() > c.speed * 0.97f;
        },
        60));
    EXPECT_EQ(game->vehicleHealth, 1.0f);
    // In the lane ahead, 20 m from the truck's nose.
    const Vector3 at = truck->transform()->position() + Vector3{0, 0, 4.2f + 20 + 2.2f};
    GameObject* other =
        Instantiate(Resources::Load(c.other), at, Quaternion::Euler(0, c.heading, 0));
    if (auto* walker = other->GetComponent<PedestrianWalker>()) {
        // Pacing across the lane, two steps each way.
        GameObject* route = GameObject::Create("Pavement");
        for (float x : {-1.0f, 1.0f})
            SceneTicks::Child(route, "P")->transform()->SetPosition(at + Vector3{x, 0, 0});
        walker->route = route->transform();
    }
    ASSERT_TRUE(SceneTicks::RunUntil(
        [&] {
            HoldSpeed(truck, c.speed);
            return truck->transform()->position().z > at.z - 8;  // just short of it
        },
        10));
    const float met = body->velocity().magnitude();
    for (int i = 0; i < 90; ++i) {  // into it, the foot kept on the gas
        HoldSpeed(truck, c.speed);
        SceneTicks::Frames(1);
    }
    EXPECT_NEAR(met, c.speed, c.speed * 0.1f) << "m/s as they met";
    EXPECT_FLOAT_EQ(game->vehicleHealth, 1.0f - c.cost);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, DamageDriven,
    ::testing::Values(DrivenHit{"TrafficHeadOnAt5", "Traffic/TrafficCar1", 180, 5, 0},
                      DrivenHit{"TrafficHeadOnAt15", "Traffic/TrafficCar1", 180, 15, 0.3f},
                      DrivenHit{"TrafficSideAt5", "Traffic/TrafficCar2", 90, 5, 0},
                      DrivenHit{"TrafficSideAt15", "Traffic/TrafficCar2", 90, 15, 0.3f},
                      DrivenHit{"WalkerAt5", "People/Pedestrian", 90, 5, 0.2f},
                      DrivenHit{"FemaleWalkerAt5", "People/FemalePedestrian", 90, 5, 0},
                      DrivenHit{"FemaleWalkerAt15", "People/FemalePedestrian", 90, 15, 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test::damage
