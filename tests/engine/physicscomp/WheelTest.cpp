/*
 * Checks when wheels report the ground and whether motor torque moves the car they belong to. The
 * first test builds the same car at several heights, with or without a body and with its wheels on
 * or off, runs one frame and compares ground hits, warnings and wheel ids. The second lets a car
 * settle, applies torque and reads the motion back from the car, its body and the wheels.
 */
#include "PhysicsScene.h"
#include "engine/core/Debug.h"
#include "engine/physics/WheelCollider.h"

namespace quill::test {
namespace {

struct Stance {
    const char* name;
    float height;   // of the car's pivot above the ground
    bool withBody;  // a Rigidbody on the car
    bool enabled;   // the WheelCollider components
    bool grounded;
};
void PrintTo(const Stance& s, std::ostream* os) {
    *os << s.name;
}

class WheelGround : public PhysicsScene, public ::testing::WithParamInterface<Stance> {};

// A car with four wheels (radius 0.4, travel 0.3) hanging from its pivot, over flat ground.
TEST_P(WheelGround, HitOnlyWhenTheTyreReachesTheGround) {
    const Stance& s = GetParam();
    std::vector<std::string> warnings;
    // Starts before the wheels exist, so warnings given while they are added count too. The lambda
    // refers to the local list, so the capture must be removed before the test returns.
    const int capture = Debug::AddCapture([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    // A box 1 high centred at -0.5 has its top at y = 0, the level the heights in the table count
    // from.
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    BoxCollider* groundShape = Box(ground, {40, 1, 40});
    GameObject* car = Make("Car", {0, s.height, 0});
    auto* chassis = Box(car, {1.8f, 0.4f, 4});
    // Lifts the chassis box to 0.3 above the pivot at its lowest. At height 0.6 it starts at 0.9,
    // clear of the ground, so only the wheels can touch.
    chassis->SetCenter({0, 0.5f, 0});
    if (s.withBody) Body(car)->SetMass(1000);
    std::vector<WheelCollider*> wheels;
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.4f, 1.4f}) {
            auto* w = Make("Wheel", {x, 0, z}, car)->AddComponent<WheelCollider>();
            w->SetRadius(0.4f);
            w->SetSuspensionDistance(0.3f);
            w->SetEnabled(s.enabled);
            wheels.push_back(w);
        }
    // One frame is enough for the wheels to look for the ground. Over many frames the cars that
    // start out of reach would fall into it.
    Frames(1);
    Debug::RemoveCapture(capture);

    for (WheelCollider* w : wheels) {
        WheelHit hit;
        hit.force = -1;  // untouched without a hit
        EXPECT_EQ(w->GetGroundHit(hit), s.grounded);
        EXPECT_EQ(w->isGrounded(), s.grounded);
        if (s.grounded) {
            EXPECT_NEAR(hit.point.y, 0, 1e-3f);
            EXPECT_NEAR(hit.point.x, w->transform()->position().x, 0.05f);
            EXPECT_GT(hit.normal.y, 0.99f);
            EXPECT_GT(hit.force, 0);
            EXPECT_EQ(Collider::FromColliderId(hit.collider), groundShape);
        } else {
            EXPECT_EQ(hit.force, -1);
        }
    }
    // One warning is expected for each enabled wheel without a body, so WithoutRigidbody gives 4
    // and the other cases 0.
    EXPECT_EQ(warnings.size(), s.withBody || !s.enabled ? 0u : wheels.size());
    for (WheelCollider* w : wheels) EXPECT_EQ(w->wheelId() != kNoId, s.withBody && s.enabled);
}

const Stance kStances[] = {
    {"OnTheGround", 0.6f, true, true, true},      {"InTheAir", 5, true, true, false},
    {"JustOutOfReach", 0.75f, true, true, false}, {"WithoutRigidbody", 0.6f, false, true, false},
    {"Disabled", 0.6f, true, false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, WheelGround, ::testing::ValuesIn(kStances),
                         [](const auto& info) { return std::string(info.param.name); });

// The inputs reach the world and come back through the component; a driven car moves forward.
TEST_F(PhysicsScene, WheelDrivesItsBody) {
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    Box(ground, {200, 1, 200});
    GameObject* car = Make("Car", {0, 0.6f, 0});
    Box(car, {1.8f, 0.4f, 4})->SetCenter({0, 0.5f, 0});
    Rigidbody* body = Body(car);
    body->SetMass(1000);
    std::vector<WheelCollider*> wheels;
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.4f, 1.4f}) {
            auto* w = Make("Wheel", {x, 0, z}, car)->AddComponent<WheelCollider>();
            w->SetRadius(0.4f);
            wheels.push_back(w);
        }
    // Half a second for the car to settle on its wheels before they are driven.
    Frames(25);
    // Set once and not repeated, so the torque has to last through the next 50 frames.
    for (WheelCollider* w : wheels) w->SetMotorTorque(400);
    Frames(50);
    EXPECT_GT(car->transform()->position().z, 0.5f);
    EXPECT_GT(body->velocity().z, 0.5f);
    for (WheelCollider* w : wheels) {
        EXPECT_EQ(w->motorTorque(), 400);
        EXPECT_GT(w->rpm(), 0);
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        EXPECT_NEAR(p.y, 0.4f, 0.1f);  // the tyre's centre, a radius above the ground
    }
}

}  // namespace
}  // namespace quill::test
