/*
 * Drives a truck with a hitched semi-trailer along a straight, round a ninety degree bend and out
 * again, and checks that the hitch holds and the trailer follows smoothly. A small phase machine
 * picks the steering while a speed controller picks the torque, and the worst values seen over the
 * run are judged at the end. Left and right bends share the same checks because angles are
 * multiplied by the side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "VehicleRig.h"

namespace quill::test {
namespace {

// The semi-trailer's kingpin sits on the truck's fifth wheel: locked in position and roll, free
// in yaw, a little pitch.
JointId Hitch(PhysicsWorld& world, const Vehicle& truck, const Vehicle& trailer) {
    JointDesc j;
    j.body = trailer.body;
    j.connectedBody = truck.body;
    // In the trailer's own frame. The trailer is built 1.8 + 3.6 behind the truck, so an anchor
    // 3.6 ahead of its origin lands 1.8 behind the truck's origin.
    j.anchor = V(0, -0.8f, 3.6f);
    j.xMotion = j.yMotion = j.zMotion = JointMotion::Locked;
    j.angularXMotion = JointMotion::Limited;  // pitch
    j.lowAngularXLimit = -15;
    j.highAngularXLimit = 15;
    j.angularYMotion = JointMotion::Free;    // yaw
    j.angularZMotion = JointMotion::Locked;  // roll
    return world.CreateJoint(j);
}

struct BendCase {
    const char* name;
    float side;  // +1 right, -1 left
    float trailerMass;
};

class HitchBend : public ::testing::TestWithParam<BendCase> {};

TEST_P(HitchBend, TrailerFollowsRoundANinetyDegreeBend) {
    const BendCase& c = GetParam();
    PhysicsWorld world;
    AddGround(world);
    const Vehicle truck = BuildVehicle(world, TruckLayout(), 0, 0);
    VehicleLayout trailerLayout = TrailerLayout();
    // A heavier load gets springs stiffened to match, as a real trailer would.
    const float load = c.trailerMass / trailerLayout.mass;
    trailerLayout.mass = c.trailerMass;
    // Spring and damper grow by the same factor as the mass, so the springs compress about as far
    // under the heavier load as under the standard one.
    trailerLayout.wheel.spring *= load;
    trailerLayout.wheel.damper *= load;
    const Vehicle trailer = BuildVehicle(world, trailerLayout, 0, -1.8f - 3.6f);
    const JointId hitch = Hitch(world, truck, trailer);

    const float start = Heading(world.GetRotation(truck.body));
    const float targetSpeed = 10;
    const float steer = 5.6f * c.side;  // about a 35 m radius at this wheelbase
    // RunUp lasts until 9.9 m/s, Straight for about 2 s, Turn until 88 degrees and After for about
    // 5 s, which gives the trailer time to line up. Each change resets phaseStart, so the timed
    // phases count from their own first step.
    enum Phase { RunUp, Straight, Turn, After, Done } phase = RunUp;
    int phaseStart = 0;
    float worstRoll = 0, worstHitch = 0, worstSpin = 0, slowest = 1e9f, lastTurned = 0;
    Vector3 lastSpin = world.GetAngularVelocity(trailer.body);
    // Capped at 3000 steps, or 60 s, so a truck that never gets up to speed or round the bend ends
    // the loop and fails the phase check below.
    for (int step = 0; step < 3000 && phase != Done; ++step) {
        const float speed = ForwardSpeed(world, truck);
        const float turned = WrapDegrees(Heading(world.GetRotation(truck.body)) - start) * c.side;
        if (phase == RunUp && speed > targetSpeed - 0.1f) phase = Straight, phaseStart = step;
        if (phase == Straight && step - phaseStart > 100) phase = Turn, phaseStart = step;
        if (phase == Turn && turned > 88) phase = After, phaseStart = step;
        if (phase == After && step - phaseStart > 250) phase = Done;
        // Proportional control, limited to 3000 either way: at 9.5 m/s the torque is 1500, and
        // from 1 m/s below the target it is at full.
        const float torque = std::fmax(-3000.0f, std::fmin(3000.0f, 3000 * (targetSpeed - speed)));
        Drive(world, truck, torque, 0, phase == Turn ? steer : 0.0f);
        world.Step(kStep);

        Vector3 anchor, connected;
        world.GetJointAnchors(hitch, anchor, connected);
        // Both anchors are the same point while the joint holds, so their distance is how far the
        // hitch has been pulled apart.
        worstHitch = std::fmax(worstHitch, Distance(anchor, connected));
        worstRoll = std::fmax(worstRoll, std::fabs(Roll(world.GetRotation(trailer.body))));
        const Vector3 spin = world.GetAngularVelocity(trailer.body);
        // Compares whole spin vectors, so a sudden change about any axis counts, not just in yaw.
        worstSpin = std::fmax(worstSpin, Distance(spin, lastSpin));
        lastSpin = spin;
        if (phase == Turn) {
            slowest = std::fmin(slowest, ForwardSpeed(world, truck));
            // Smooth: the heading only ever moves on round the bend.
            EXPECT_GE(turned, lastTurned - 0.01f) << "step " << step;
            for (WheelId w : trailer.wheels) EXPECT_TRUE(world.IsGrounded(w)) << "step " << step;
        }
        // Updated in every phase, so the first step of the turn is compared with the last one on
        // the straight.
        lastTurned = turned;
    }
    ASSERT_EQ(phase, Done);
    EXPECT_LT(worstRoll, 10.0f);
    EXPECT_LT(worstHitch, 0.03f);
    EXPECT_LT(worstSpin, 0.2f);  // rad/s from one step to the next: no jitter
    EXPECT_GT(slowest, 9.0f);
    // Wrapping keeps the difference within half a turn, and the side makes it positive: a left
    // bend gives -90 * -1 = 90.
    const float truckTurned = WrapDegrees(Heading(world.GetRotation(truck.body)) - start) * c.side;
    const float trailerTurned =
        WrapDegrees(Heading(world.GetRotation(trailer.body)) - start) * c.side;
    EXPECT_NEAR(truckTurned, 90.0f, 3.0f);
    EXPECT_NEAR(trailerTurned, truckTurned, 3.0f);  // and the trailer lined up behind again
    RecordProperty("worstTrailerRollDeg", std::to_string(worstRoll));
    RecordProperty("worstHitchGapM", std::to_string(worstHitch));
    RecordProperty("worstSpinChange", std::to_string(worstSpin));
}

INSTANTIATE_TEST_SUITE_P(Bends, HitchBend,
                         ::testing::Values(BendCase{"Right", 1, 6000}, BendCase{"Left", -1, 6000},
                                           BendCase{"HeavyTrailerRight", 1, 9500}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
