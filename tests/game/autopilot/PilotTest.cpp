/*
 * Lets the autopilots drive a car and fly a helicopter in a real physics world and checks where
 * they end up. Each step has the same order: the pilot works the controls, then the world ticks
 * 1/60 s, until the pilot reports its arrival or the time is up. The routes are tables of
 * parameters, so a new route needs only a new row. The bearing calculation is tested alone,
 * without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/autopilot/DrivePilot.h"
#include "game/autopilot/FlyPilot.h"
#include "packages/drone/DroneController.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroSettings.h"

namespace quill {
namespace {

class PilotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // World, physics settings and car settings are shared by the whole process, so they are
        // reset before the test too and not left to the test that ran earlier.
        World::Get().Reset();
        Physics::ResetSettings();
        KestroSettings::Reset();
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height the
        // routes use.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
    }
    void TearDown() override {
        World::Get().Reset();
        Resources::Clear();
        Physics::ResetSettings();
    }
    static void Frame() { World::Get().Tick(1.0 / 60); }

    // A heading of 0 faces +z and 90 faces +x, as the "straight" and "u-turn" routes need.
    KestroCarController* Car(const Vector3& at, float heading) {
        GameObject* t = Resources::Load("Vehicles/KestroCar");
        EXPECT_NE(t, nullptr);
        GameObject* car = Instantiate(t, at, Quaternion::Euler(0, heading, 0));
        return car->GetComponent<KestroCarController>();
    }
    // Drives until the pilot says it arrived and the car has stopped, or the time runs out.
    static float DriveLeg(KestroCarController& car, DrivePilot& pilot, float limit) {
        // Arrival alone does not end the leg, as the car may still be rolling then. On a timeout
        // the result is about the limit, so callers have to ask arrived() to tell the two endings
        // apart.
        float t = 0;
        for (; t < limit; t += 1.0f / 60) {
            pilot.Drive(car, 1.0f / 60);
            Frame();
            if (pilot.arrived() && std::fabs(car.forwardSpeed()) < 0.5f) break;
        }
        return t;
    }
};

TEST(DrivePilotBearing, SignedHorizontalAngle) {
    struct Case {
        Vector3 forward, to;
        float degrees;
    };
    // Sizes are compared without their sign, since straight behind may come out as 180 or -180;
    // the two checks after the loop cover the sign. The target {0, 5, 3} shows that height is
    // ignored: seen from above it lies dead ahead, so its bearing is 0.
    for (const Case& c : std::vector<Case>{{{0, 0, 1}, {1, 0, 0}, 90},
                                           {{0, 0, 1}, {-1, 0, 0}, -90},
                                           {{0, 0, 1}, {0, 5, 3}, 0},
                                           {{1, 0, 0}, {0, 0, -1}, 90},
                                           {{0, 0, 1}, {0, 0, -1}, 180}})
        EXPECT_NEAR(std::fabs(DrivePilot::BearingTo(c.forward, c.to)), std::fabs(c.degrees), 1e-3)
            << c.to.x << "," << c.to.z;
    EXPECT_GT(DrivePilot::BearingTo({0, 0, 1}, {1, 0, 1}), 0);
    EXPECT_LT(DrivePilot::BearingTo({0, 0, 1}, {-1, 0, 1}), 0);
}

struct RouteCase {
    const char* name;
    float heading;
    std::vector<Vector3> route;
    float limit;  // seconds of game time
};
// GoogleTest finds this overload by the argument's type and prints the name in its messages
// instead of the raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class DriveRoutes : public PilotTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(DriveRoutes, StopsInsideTheRadiusAtTheEnd) {
    const RouteCase& c = GetParam();
    KestroCarController* car = Car({0, 0.1f, 0}, c.heading);
    for (int i = 0; i < 30; ++i) Frame();  // settle on the springs
    DrivePilot pilot(c.route, {});
    const float took = DriveLeg(*car, pilot, c.limit);
    ASSERT_TRUE(pilot.arrived()) << "after " << took << " s at " << car->transform()->position().x
                                 << "," << car->transform()->position().z;
    Vector3 off = car->transform()->position() - c.route.back();
    // The route points lie at ground height while the car's position has a height of its own, so
    // only the horizontal distance is measured.
    off.y = 0;
    EXPECT_LT(off.magnitude(), 1.6f);
    EXPECT_LT(std::fabs(car->forwardSpeed()), 0.5f);
    // Holding the brake keeps it there.
    for (int i = 0; i < 120; ++i) {
        // The pilot stays in charge after its arrival. The 120 frames are two seconds, in which
        // the allowed distance grows only from 1.6 to 1.8.
        pilot.Drive(*car, 1.0f / 60);
        Frame();
    }
    off = car->transform()->position() - c.route.back();
    off.y = 0;
    EXPECT_LT(off.magnitude(), 1.8f);
}

INSTANTIATE_TEST_SUITE_P(
    Pilot, DriveRoutes,
    ::testing::Values(RouteCase{"straight", 0, {{0, 0, 60}}, 30},
                      RouteCase{"right-angle corner", 0, {{0, 0, 50}, {40, 0, 50}}, 40},
                      RouteCase{"behind the car", 0, {{0, 0, -15}}, 30},
                      RouteCase{"u-turn", 90, {{30, 0, 0}, {30, 0, 30}, {0, 0, 30}}, 50}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "right-angle corner"
        // becomes "right_angle_corner".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(PilotTest, BacksOffAWallAndStillArrives) {
    KestroCarController* car = Car({0, 0.1f, 0}, 0);
    GameObject* wall = GameObject::Create("Wall");
    // The wall covers x from -3 to 3 and z from 7.5 to 8.5. The first route point, at z = 7.2, is
    // 0.3 short of it, so the car's nose meets the wall before its centre gets there; the second,
    // at x = 8, leads past the side.
    wall->transform()->SetPosition({0, 1, 8});
    wall->AddComponent<BoxCollider>()->SetSize({6, 2, 1});
    for (int i = 0; i < 30; ++i) Frame();
    // The goal lies straight behind the wall; the only way is round it.
    DrivePilot pilot({{0, 0, 7.2f}, {8, 0, 14}, {0, 0, 22}}, {});
    DriveLeg(*car, pilot, 60);
    EXPECT_TRUE(pilot.arrived());
}

class FlyPilotTest : public PilotTest {
protected:
    DroneController* Heli(const Vector3& at) {
        GameObject* heli = GameObject::Create("Heli");
        heli->transform()->SetPosition(at);
        auto* body = heli->AddComponent<Rigidbody>();
        body->SetMass(1500);
        // Half the height is 1.25, so a start at y = 1.3 puts the underside 0.05 above the ground.
        heli->AddComponent<BoxCollider>()->SetSize({3, 2.5f, 9});
        return heli->AddComponent<DroneController>();
    }
};

struct FlyCase {
    const char* name;
    Vector3 start, goal;
    bool land;
};
void PrintTo(const FlyCase& c, std::ostream* os) {
    *os << c.name;
}
class FlyRoutes : public FlyPilotTest, public ::testing::WithParamInterface<FlyCase> {};

TEST_P(FlyRoutes, ArrivesOverTheGoal) {
    const FlyCase& c = GetParam();
    DroneController* drone = Heli(c.start);
    FlyPilot::Options o;
    o.land = c.land;
    FlyPilot pilot(c.goal, o);
    float t = 0;
    // Gives up after 120 s of game time; the check after the loop then reports how long it flew.
    for (; t < 120 && !pilot.arrived(); t += 1.0f / 60) {
        pilot.Fly(*drone);
        Frame();
    }
    ASSERT_TRUE(pilot.arrived()) << "after " << t << " s";
    const Vector3 at = drone->transform()->position();
    const Vector3 off{at.x - c.goal.x, 0, at.z - c.goal.z};
    EXPECT_LT(off.magnitude(), 1.5f);
    // The position is the middle of the box, which rests about 1.25 above the ground after a
    // landing, so 2.0 leaves a small margin. A hover has to stay more than 10 above the goal.
    if (c.land) {
        EXPECT_LT(at.y - c.goal.y, 2.0f);
    } else {
        EXPECT_GT(at.y - c.goal.y, 10.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pilot, FlyRoutes,
    ::testing::Values(FlyCase{"take_off_and_land_ahead", {0, 1.3f, 0}, {0, 0, 120}, true},
                      FlyCase{"land_behind", {0, 1.3f, 0}, {-60, 0, -80}, true},
                      FlyCase{"hover_over", {0, 20, 0}, {50, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill
