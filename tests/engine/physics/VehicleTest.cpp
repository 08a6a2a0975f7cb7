/*
 * Tests wheels and suspension through the cars that BuildVehicle makes: rest height and spring
 * load, acceleration, steering, braking and what a wheel reports off the ground. Most tests first
 * let the car settle on its springs, then give commands through Drive, step the world and compare
 * the result with a value worked out from the layout. Commands stay on the wheels until the next
 * Drive call, so a test changes phase by calling it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "VehicleRig.h"

namespace quill::test {
namespace {

struct RestCase {
    float targetPosition, spring;
};

class SuspensionRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(SuspensionRest, SettlesAtTheTargetWithoutJitter) {
    const RestCase& c = GetParam();
    PhysicsWorld world;
    AddGround(world);
    VehicleLayout layout = CarLayout();
    // Changed before BuildVehicle, which copies the wheel settings. The ride height stays at 0.6,
    // so the cases with targets 0.2 and 0.8 start 0.09 m away from their rest heights of 0.51 and
    // 0.69 and have to travel there.
    layout.wheel.targetPosition = c.targetPosition;
    layout.wheel.spring = c.spring;
    const Vehicle car = BuildVehicle(world, layout, 0, 0);
    StepN(world, 150);
    const float attach = layout.axles[0].y;
    const float rest = c.targetPosition * layout.wheel.suspensionDistance;
    // The spring rate has no part in the expected height: 35000 and 80000 with target 0.5 must
    // both rest at 0.1 + 0.15 + 0.35 = 0.6.
    EXPECT_NEAR(world.GetPosition(car.body).y, -attach + rest + layout.wheel.radius, 0.01f);
    float sprung = 0;
    for (WheelId w : car.wheels) {
        sprung += world.GetSprungMass(w);
        WheelHit hit;
        ASSERT_TRUE(world.GetGroundHit(w, hit));
        // Each wheel carries the weight of its own share of the mass. An even share of 1500 kg is
        // 375 kg, or about 3679 N.
        EXPECT_NEAR(hit.force, world.GetSprungMass(w) * 9.81f, 0.02f * hit.force);
    }
    EXPECT_NEAR(sprung, layout.mass, 1e-2f);
    // At rest means at rest: nothing left moving, step after step.
    for (int i = 0; i < 50; ++i) {
        world.Step(kStep);
        EXPECT_LT(Length(world.GetVelocity(car.body)), 1e-3f);
        EXPECT_LT(Length(world.GetAngularVelocity(car.body)), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Springs, SuspensionRest,
                         ::testing::Values(RestCase{0.5f, 35000}, RestCase{0.2f, 35000},
                                           RestCase{0.8f, 20000}, RestCase{0.5f, 80000}));

TEST(Vehicle, AcceleratesWithMotorTorque) {
    PhysicsWorld world;
    AddGround(world);
    const VehicleLayout layout = CarLayout();
    const Vehicle car = BuildVehicle(world, layout, 0, 0);
    StepN(world, 50);
    const float torque = 600;
    Drive(world, car, torque, 0, 0);
    int driven = 0;
    for (bool d : car.driven) driven += d;
    const float seconds = 3;
    // The cast cuts off a fraction. A step lost that way costs about 0.05 m/s, well within the 5%
    // allowed below.
    StepN(world, int(seconds / kStep));
    // Grip is ample, so the motor's force all goes into the mass.
    const float expected = torque * driven / layout.wheel.radius / layout.mass * seconds;
    const float speed = ForwardSpeed(world, car);
    EXPECT_NEAR(speed, expected, 0.05f * expected);
    EXPECT_NEAR(world.GetPosition(car.body).x, 0.0f, 0.01f);  // straight
    // Uses the measured speed, not the expected one, so this checks rolling alone. Wheel 0 is
    // front left and not driven; at 6.86 m/s it should turn at about 187 rpm.
    const float rpm = speed / (2 * 3.14159265f * layout.wheel.radius) * 60;
    EXPECT_NEAR(world.GetRpm(car.wheels[0]), rpm, 0.02f * rpm);
}

class Steering : public ::testing::TestWithParam<float> {};

TEST_P(Steering, TurnsTheWayTheWheelsPoint) {
    const float steer = GetParam();
    PhysicsWorld world;
    AddGround(world);
    const Vehicle car = BuildVehicle(world, CarLayout(), 0, 0);
    StepN(world, 25);
    Drive(world, car, 500, 0, 0);
    while (ForwardSpeed(world, car) < 8) world.Step(kStep);
    const float before = Heading(world.GetRotation(car.body));
    // The motor stays on at a lower torque, so the car keeps its speed up while turning.
    Drive(world, car, 150, 0, steer);
    StepN(world, 100);
    // Wrapped so that a turn across the half circle stays small: from 170 to -170 is 20 degrees,
    // not -340.
    const float turned = WrapDegrees(Heading(world.GetRotation(car.body)) - before);
    EXPECT_GT(turned * steer, 0.0f) << turned;  // right for positive steer, left for negative
    // With 2.6 m between the axles, 12 degrees gives a circle of about 12 m radius, or some 75
    // degrees in 2 s at 8 m/s without slip. 30 leaves room for slip.
    EXPECT_GT(std::fabs(turned), 30.0f);
    // Positive heading is towards +x, so a right turn drifts the car to +x.
    EXPECT_GT(world.GetPosition(car.body).x * steer, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Sides, Steering, ::testing::Values(-12.0f, 12.0f),
                         [](const auto& info) { return info.param > 0 ? "Right" : "Left"; });

TEST(Vehicle, BrakeStopsAndHolds) {
    struct Case {
        const char* name;
        float slopeDegrees;
    } cases[] = {{"Flat", 0}, {"Slope", 8}};
    for (const Case& c : cases) {
        PhysicsWorld world;
        ColliderDesc ground = Box(V(400, 2, 400), V(0, -1, 0));
        ground.rotation = AxisAngle(V(1, 0, 0), -c.slopeDegrees);  // rising towards +z
        world.CreateCollider(ground);
        // The car is built level, and on the slope the ground at the front wheels, 1.3 m ahead, is
        // already about 0.19 m high. Starting 0.5 m up keeps them clear of it.
        const Vehicle car = BuildVehicle(world, CarLayout(), 0, 0, 0, 0.5f);
        StepN(world, 50);
        // On 8 degrees gravity pulls back with about 2050 N; two wheels at 800 / 0.35 push with
        // about 4570 N, so the car still gains speed uphill.
        Drive(world, car, 800, 0, 0);
        while (ForwardSpeed(world, car) < 10) world.Step(kStep);
        Drive(world, car, 0, 2500, 0);
        int steps = 0;
        // The cap lies above the limit checked below, so a car that brakes too slowly fails the
        // test instead of hanging it.
        while (ForwardSpeed(world, car) > 0.01f && steps < 500) {
            world.Step(kStep);
            ++steps;
        }
        EXPECT_LT(steps, 250) << c.name;  // stopped within five seconds
        StepN(world, 25);
        // Taken half a second after the stop, so rocking on the springs doesn't count as creeping.
        // On the slope the brakes must then hold the car for 5 s.
        const Vector3 parked = world.GetPosition(car.body);
        StepN(world, 250);
        EXPECT_LT(Distance(world.GetPosition(car.body), parked), 0.01f) << c.name;
        EXPECT_LT(Length(world.GetVelocity(car.body)), 0.01f) << c.name;
        EXPECT_NEAR(world.GetRpm(car.wheels[0]), 0.0f, 0.5f);
    }
}

enum class OffGround { Lifted, OverTheEdge, Disabled };

struct OffCase {
    const char* name;
    OffGround how;
};

class WheelOffGround : public ::testing::TestWithParam<OffCase> {};

TEST_P(WheelOffGround, ReportsNoHit) {
    const OffCase& c = GetParam();
    PhysicsWorld world;
    // Ground ends at x = 0.5: the car's left wheels (x = -0.8) hang over the edge there.
    const float edge = c.how == OffGround::OverTheEdge ? 0.5f : 100.0f;
    // The box is 200 wide and centred 100 to the left of the edge, so its right face lies exactly
    // at the edge.
    const ColliderId ground = world.CreateCollider(Box(V(200, 2, 200), V(edge - 100, -1, 0)));
    const VehicleLayout layout = CarLayout();
    const Vehicle car = BuildVehicle(world, layout, c.how == OffGround::OverTheEdge ? -0.3f : 0.0f,
                                     0, 0, c.how == OffGround::Lifted ? 3.0f : 0.0f);
    if (c.how == OffGround::Disabled) world.SetWheelEnabled(car.wheels[0], false);
    world.SetBodyTags(car.body, 1, nullptr);
    if (c.how != OffGround::Lifted) {
        // Hold the body still so only the wheels' view of the ground is tested.
        world.SetKinematic(car.body, true);
        world.SetKinematic(car.body, false);
        world.SetConstraints(car.body, kFreezeAll);
    }
    world.Step(kStep);
    for (std::size_t i = 0; i < car.wheels.size(); ++i) {
        const WheelDesc& w = world.GetWheelDesc(car.wheels[i]);
        Vector3 centre;
        Quaternion rotation;
        world.GetWheelWorldPose(car.wheels[i], centre, rotation);
        bool expectHit = true;
        if (c.how == OffGround::Lifted) expectHit = false;
        if (c.how == OffGround::OverTheEdge) expectHit = centre.x < edge;
        if (c.how == OffGround::Disabled) expectHit = i != 0;
        WheelHit hit;
        const bool grounded = world.GetGroundHit(car.wheels[i], hit);
        EXPECT_EQ(grounded, expectHit) << "wheel " << i;
        EXPECT_EQ(world.IsGrounded(car.wheels[i]), expectHit);
        if (!grounded) {
            // A hanging wheel drops to the end of its travel.
            const Vector3 attach = Add(world.GetPosition(car.body), w.position);
            EXPECT_NEAR(centre.y, attach.y - w.suspensionDistance, 1e-3f) << "wheel " << i;
            // Without a hit there is no contact to compare, so the checks below are for grounded
            // wheels only.
            continue;
        }
        EXPECT_EQ(hit.collider, ground);
        EXPECT_EQ(hit.body, kNoId);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
        EXPECT_NEAR(hit.point.x, centre.x, 1e-3f);
        EXPECT_NEAR(hit.point.z, centre.z, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
        EXPECT_NEAR(hit.forwardDir.z, 1.0f, 1e-4f);
        EXPECT_GT(hit.force, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelOffGround,
                         ::testing::Values(OffCase{"Lifted", OffGround::Lifted},
                                           OffCase{"OverTheEdge", OffGround::OverTheEdge},
                                           OffCase{"Disabled", OffGround::Disabled}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
