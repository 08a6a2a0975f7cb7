/*
 * Runs a truck coupled to a semi-trailer through the physics world and checks that the pair stands
 * still, tows through a bend and stays parked. SetUp builds the ground and the rig anew for each
 * test; a test then scripts the controller's input, advances frames and reads poses and velocities
 * from the two bodies. Peaks are gathered frame by frame, because a jolt or a lean may be gone
 * again by the last frame. The parked cases reuse the same fixture with a table of inputs to hold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "VehicleRig.h"
#include "VehicleTestWorld.h"
#include "engine/core/Mathf.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Transform.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroWheelCollider.h"

namespace quill::test {
namespace {

class KestroTruckTrailer : public VehicleTestWorld {
protected:
    void SetUp() override {
        // The base class resets the world, so the ground and the rig can only be made after it.
        VehicleTestWorld::SetUp();
        Physics::ResetSettings();
        VehicleRig::Ground();
        rig = VehicleRig::TruckWithTrailer({0, 0.1f, 0});
    }
    void TearDown() override {
        VehicleTestWorld::TearDown();
        Physics::ResetSettings();
    }
    // Distance between the joint's two anchor points: 0 when the hitch holds perfectly, more as
    // the solver lets it be pulled apart.
    float HitchGap() const {
        Vector3 a, b;
        rig.trailer->GetComponent<ConfigurableJoint>()->GetAnchors(a, b);
        return (a - b).magnitude();
    }
    // The height component of the unit right vector is the sine of the roll: 0.139 gives about 8
    // degrees, and 0 is level.
    static float Roll(const GameObject* go) {
        return std::asin(Vector3::Dot(go->transform()->right(), Vector3::up())) * Mathf::Rad2Deg;
    }
    // 0 along +Z and 90 along +X. The result wraps at 180, so a turn beyond that reads as
    // negative.
    static float Heading(const GameObject* go) {
        const Vector3 f = go->transform()->forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
    VehicleRig::Hitched rig;
};

TEST_F(KestroTruckTrailer, TheTruckDrivesOnlyItsOwnWheels) {
    Frames(2);
    const auto wheels = rig.truck.controller->Wheels();
    // Three axles of two wheels. The trailer's four are also below the truck in the hierarchy and
    // must not be counted.
    EXPECT_EQ(wheels.size(), 6u);
    for (WheelCollider* w : rig.trailerWheels)
        for (auto* kw : wheels) EXPECT_NE(kw->gameObject(), w->gameObject());
    // Front axle at 2.8, rear axles at -1.4 and -2.7 with their middle at -2.05, so the base is
    // 4.85 m.
    EXPECT_NEAR(rig.truck.controller->wheelBase(), 2.8f + 2.05f, 1e-3);
}

TEST_F(KestroTruckTrailer, StandsStillWithoutJitter) {
    Seconds(2);  // settle on the springs and the hitch
    float spin = 0, bounce = 0, gap = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        for (const Rigidbody* b : {rig.truck.body, rig.trailerBody}) {
            spin = std::max(spin, b->angularVelocity().magnitude());
            bounce = std::max(bounce, std::fabs(b->velocity().y));
        }
        gap = std::max(gap, HitchGap());
    }
    EXPECT_LT(spin, 0.01f) << "rad/s";
    EXPECT_LT(bounce, 0.01f) << "m/s";
    EXPECT_LT(gap, 0.01f) << "m";
    // An up.y of 0.999 is a tilt of about 2.6 degrees.
    EXPECT_GT(rig.truck.root->transform()->up().y, 0.999f);
    EXPECT_GT(rig.trailer->transform()->up().y, 0.999f);
    for (WheelCollider* w : rig.trailerWheels) EXPECT_TRUE(w->isGrounded());
}

TEST_F(KestroTruckTrailer, PullsTheTrailerRoundABendWithoutRollingIt) {
    Seconds(1);
    rig.truck.controller->SetScriptedInput({0.6f, 0, 0, 0});
    Seconds(5);
    const float speed = rig.truck.controller->speed();
    EXPECT_GT(speed, 15);
    // Steering is the third value, the gas the first and the handbrake the fourth.
    rig.truck.controller->SetScriptedInput({0.4f, 0, 1, 0});
    float worstRoll = 0, worstGap = 0;
    for (int i = 0; i < 5 * 60; ++i) {
        Frames(1);
        worstRoll = std::max(worstRoll, std::fabs(Roll(rig.trailer)));
        worstGap = std::max(worstGap, HitchGap());
    }
    EXPECT_GT(Heading(rig.trailer), 60) << "the trailer came round the bend";
    EXPECT_LT(worstRoll, 8) << "degrees";
    EXPECT_LT(worstGap, 0.02f) << "m";
    EXPECT_GT(rig.truck.root->transform()->up().y, 0.98f);
}

// A parked rig must stay where it was left: the hitch's push must not walk it along.
struct ParkCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    float driveFirst;  // seconds at half gas before parking
    KestroInputs hold;
};
void PrintTo(const ParkCase& c, std::ostream* os) {
    *os << c.name;
}

class KestroParkedRig : public KestroTruckTrailer,
                        public ::testing::WithParamInterface<ParkCase> {};

TEST_P(KestroParkedRig, StaysPutForTenSeconds) {
    if (GetParam().driveFirst > 0) {
        rig.truck.controller->SetScriptedInput({0.5f, 0, 0, 0});
        Seconds(GetParam().driveFirst);
    }
    rig.truck.controller->SetScriptedInput(GetParam().hold);
    Seconds(4);  // come to a stop, settle on the springs and the hitch
    // Fatal, since drift measured from a rig that is still rolling would mean nothing.
    ASSERT_LT(rig.truck.controller->speed(), 0.1f) << "km/h";
    const Vector3 truck0 = rig.truck.root->transform()->position();
    const Vector3 trailer0 = rig.trailer->transform()->position();
    float fastest = 0;
    for (int i = 0; i < 10 * 60; ++i) {
        Frames(1);
        for (const Rigidbody* b : {rig.truck.body, rig.trailerBody})
            fastest = std::max(fastest, b->velocity().magnitude());
    }
    // Drift compares only the end points, while `fastest` also catches rocking to and fro. At
    // 0.001 m/s a steady creep could still cover 10 mm in 10 s, so the 1 mm drift limit is the
    // tighter one.
    const float truckDrift = (rig.truck.root->transform()->position() - truck0).magnitude();
    const float trailerDrift = (rig.trailer->transform()->position() - trailer0).magnitude();
    EXPECT_LT(truckDrift, 0.001f) << "m in 10 s";
    EXPECT_LT(trailerDrift, 0.001f) << "m in 10 s";
    EXPECT_LT(fastest, 0.001f) << "m/s";
}

INSTANTIATE_TEST_SUITE_P(Holds, KestroParkedRig,
                         ::testing::Values(ParkCase{"Idle", 0, {0, 0, 0, 0}},
                                           ParkCase{"Handbrake", 0, {0, 0, 0, 1}},
                                           ParkCase{"StoppedAfterDriving", 3, {0, 0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
