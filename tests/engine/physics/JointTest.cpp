/*
 * Checks that joints hold, limit, free or spring each axis as described, and that they survive
 * changes to the bodies they join. Most tests start from a fully locked joint and loosen only the
 * axis in question, so any other movement would come from the joint failing to hold. The bodies
 * float without gravity and move only because a test sets their velocity. Results are read from
 * body poses and from the distance between the joint's two anchors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PhysicsTestKit.h"

namespace quill::test {
namespace {

// Gravity and angular drag are off, so nothing but the joint and the velocities a test sets turns
// the ball or pulls it down.
BodyId FloatingBall(PhysicsWorld& world, const Vector3& at) {
    BodyDesc d;
    d.position = at;
    d.useGravity = false;
    d.angularDrag = 0;
    const BodyId b = world.CreateBody(d);
    world.CreateCollider(Sphere(0.5f), b);
    return b;
}

// Locks all six axes. Passing kNoId as connected ties the body to the world instead of to another
// body.
JointDesc Locked(BodyId body, BodyId connected) {
    JointDesc j;
    j.body = body;
    j.connectedBody = connected;
    j.xMotion = j.yMotion = j.zMotion = JointMotion::Locked;
    j.angularXMotion = j.angularYMotion = j.angularZMotion = JointMotion::Locked;
    return j;
}

TEST(Joint, ConnectedBodySetAndCleared) {
    PhysicsWorld world;
    const BodyId a = FloatingBall(world, V(0, 0, 0));
    const BodyId b = FloatingBall(world, V(2, 0, 0));
    JointDesc d = Locked(b, a);
    // In b's frame: b is at x = 2, so the joint sits at x = 1.
    d.anchor = V(-1, 0, 0);  // halfway between them
    const JointId joint = world.CreateJoint(d);
    EXPECT_EQ(world.GetConnectedBody(joint), a);
    world.SetVelocity(a, V(0, 0, 5));
    StepN(world, 50);
    // Held: b came along and the pair kept its spacing.
    EXPECT_NEAR(Distance(world.GetPosition(a), world.GetPosition(b)), 2.0f, 0.01f);
    // The equal balls share the push, so without drag their centre reaches z = 2.5 after one
    // second. b is never more than 1 m from that centre, so it must be past 1 however the pair has
    // turned.
    EXPECT_GT(world.GetPosition(b).z, 1.0f);

    world.SetConnectedBody(joint, kNoId);  // now b is held to the world where it is
    EXPECT_EQ(world.GetConnectedBody(joint), kNoId);
    const Vector3 parked = world.GetPosition(b);
    StepN(world, 50);
    EXPECT_LT(Distance(world.GetPosition(b), parked), 0.01f);
    // Kept for the last check, since hitching again has to hold this new distance and not the
    // original 2.
    const float apart = Distance(world.GetPosition(a), world.GetPosition(b));
    EXPECT_GT(apart, 3.0f);  // a went on alone: they separated

    world.SetConnectedBody(joint, a);  // re-hitched where they are, nothing jumps
    Vector3 anchor, connected;
    world.GetJointAnchors(joint, anchor, connected);
    // The anchors must already coincide before any step; a gap here would be pulled shut as a
    // jump.
    EXPECT_LT(Distance(anchor, connected), 1e-4f);
    StepN(world, 50);
    EXPECT_NEAR(Distance(world.GetPosition(a), world.GetPosition(b)), apart, 0.02f);
}

struct AxisCase {
    const char* name;
    Vector3 axis, secondary;  // joint frame
    int dof;                  // 0..2 linear x y z, 3..5 angular x y z, joint frame
    JointMotion motion;
    Vector3 push;  // world velocity (linear dofs) or angular velocity (angular dofs)
};

constexpr float kLinearLimit = 0.3f;
constexpr float kAngularLimit = 20.0f;

// For a unit quaternion w is the cosine of half the angle: 20 degrees gives w of about 0.985. The
// absolute value is needed because q and -q are the same rotation, and the cap at 1 keeps rounding
// from making acos return NaN. The result has no sign and runs from 0 to 180.
float TurnedDegrees(const Quaternion& q) {
    return 2.0f * std::acos(std::fmin(1.0f, std::fabs(q.w))) * kDeg;
}

class AxisMotion : public ::testing::TestWithParam<AxisCase> {};

// Locks everything, sets one axis to the motion under test, pushes along it for half a second and
// compares the distance covered with what an unhindered body would cover.
TEST_P(AxisMotion, LockedLimitedOrFree) {
    const AxisCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc bd;
    bd.useGravity = false;
    bd.angularDrag = 0;
    const BodyId body = world.CreateBody(bd);
    world.CreateCollider(Box(V(1, 1, 1)), body);
    JointDesc j = Locked(body, kNoId);
    j.axis = c.axis;
    j.secondaryAxis = c.secondary;
    // The order must match the numbering of dof: 0 to 2 linear, 3 to 5 angular.
    JointMotion* motions[6] = {&j.xMotion,        &j.yMotion,        &j.zMotion,
                               &j.angularXMotion, &j.angularYMotion, &j.angularZMotion};
    *motions[c.dof] = c.motion;
    // Limits are filled in for every case, though only the Limited ones compare against them.
    // Angular x takes a low and a high bound, while y and z take one value each.
    j.linearLimit = kLinearLimit;
    j.lowAngularXLimit = -kAngularLimit;
    j.highAngularXLimit = kAngularLimit;
    j.angularYLimit = j.angularZLimit = kAngularLimit;
    world.CreateJoint(j);
    const bool angular = c.dof >= 3;
    const float seconds = 0.5f;
    for (int i = 0; i < int(seconds / kStep); ++i) {
        // Keep pushing, so a limit is pressed rather than merely reached.
        if (angular) {
            world.SetAngularVelocity(body, c.push);
        } else {
            world.SetVelocity(body, c.push);
        }
        world.Step(kStep);
    }
    const float moved =
        angular ? TurnedDegrees(world.GetRotation(body)) : Length(world.GetPosition(body));
    // A push of 1 gives 0.5 m or about 28.6 degrees over the run. Both exceed the limits of 0.3 m
    // and 20 degrees, so a limited axis does reach its stop.
    const float free = Length(c.push) * seconds * (angular ? kDeg : 1.0f);
    const float limit = angular ? kAngularLimit : kLinearLimit;
    switch (c.motion) {
        case JointMotion::Locked:
            EXPECT_LT(moved, 0.02f * free);
            break;
        case JointMotion::Limited:
            EXPECT_NEAR(moved, limit, 0.1f * limit);
            break;
        case JointMotion::Free:
            EXPECT_NEAR(moved, free, 0.03f * free);
            break;
    }
}

// The dof is numbered in the joint frame but the push is in world space. With axis set to world z,
// dof 0 therefore has to be pushed along z. The rows with negative pushes press the lower end of
// the range.
INSTANTIATE_TEST_SUITE_P(
    Axes, AxisMotion,
    ::testing::Values(
        AxisCase{"LinearXLocked", V(1, 0, 0), V(0, 1, 0), 0, JointMotion::Locked, V(1, 0, 0)},
        AxisCase{"LinearXLimited", V(1, 0, 0), V(0, 1, 0), 0, JointMotion::Limited, V(1, 0, 0)},
        AxisCase{"LinearYFree", V(1, 0, 0), V(0, 1, 0), 1, JointMotion::Free, V(0, 1, 0)},
        AxisCase{"LinearZLimited", V(1, 0, 0), V(0, 1, 0), 2, JointMotion::Limited, V(0, 0, -1)},
        AxisCase{"AngularXLocked", V(1, 0, 0), V(0, 1, 0), 3, JointMotion::Locked, V(1, 0, 0)},
        AxisCase{"AngularXLimited", V(1, 0, 0), V(0, 1, 0), 3, JointMotion::Limited, V(1, 0, 0)},
        AxisCase{"AngularYFree", V(1, 0, 0), V(0, 1, 0), 4, JointMotion::Free, V(0, 1, 0)},
        AxisCase{"AngularZLimited", V(1, 0, 0), V(0, 1, 0), 5, JointMotion::Limited, V(0, 0, -1)},
        // Joint x along world z: its limits act about z.
        AxisCase{"TurnedFrameLinear", V(0, 0, 1), V(0, 1, 0), 0, JointMotion::Limited, V(0, 0, 1)},
        AxisCase{"TurnedFrameAngular", V(0, 0, 1), V(0, 1, 0), 3, JointMotion::Limited, V(0, 0, 1)},
        AxisCase{"TurnedFrameOtherAxesHold", V(0, 0, 1), V(0, 1, 0), 3, JointMotion::Free,
                 V(0, 0, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Joint, DriveSpringPullsBackToRest) {
    struct Case {
        bool angular;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        PhysicsWorld world;
        const BodyId body = FloatingBall(world, V(0, 0, 0));
        JointDesc j = Locked(body, kNoId);
        if (c.angular) {
            j.angularXMotion = JointMotion::Free;
            // Stiffness over inertia gives the same rate in both cases: sqrt(10 / 0.1) = 10 rad/s
            // here and, for a mass of 1, sqrt(100 / 1) = 10 rad/s for the linear spring.
            j.angularXDrive = {10, 0.4f};  // inertia 0.1: about 10 rad/s, like the linear one
            world.SetAngularVelocity(body, V(1, 0, 0));
        } else {
            j.xMotion = JointMotion::Free;
            j.xDrive = {100, 5};
            world.SetVelocity(body, V(1, 0, 0));
        }
        world.CreateJoint(j);
        float most = 0;
        for (int i = 0; i < 300; ++i) {
            world.Step(kStep);
            // Angles are turned back into radians so that both cases peak at a similar size, a
            // little under 1 / 10 because of damping, and can share the 0.05 threshold.
            const float off = c.angular ? TurnedDegrees(world.GetRotation(body)) / kDeg
                                        : std::fabs(world.GetPosition(body).x);
            most = std::max(most, off);
        }
        const float last = c.angular ? TurnedDegrees(world.GetRotation(body)) / kDeg
                                     : std::fabs(world.GetPosition(body).x);
        EXPECT_GT(most, 0.05f) << "angular " << c.angular;        // it did swing out
        EXPECT_LT(last, 0.2f * most) << "angular " << c.angular;  // and came back
    }
}

// The centres of mass are moved away from the body origins, so an anchor whose lever arm was
// measured from the wrong point would drift apart once the bodies turn.
TEST(Joint, AnchorsMeetWithOffCentreMasses) {
    PhysicsWorld world;
    BodyDesc d;
    d.useGravity = false;
    d.autoCenterOfMass = false;
    d.centerOfMass = V(0.3f, -0.2f, 0.1f);
    d.position = V(0, 0, 0);
    const BodyId a = world.CreateBody(d);
    world.CreateCollider(Box(V(1, 1, 1)), a);
    // The same description is reused, so b keeps every setting of a except its centre of mass and
    // position.
    d.centerOfMass = V(-0.4f, 0.1f, 0);
    d.position = V(0, 0, -3);
    const BodyId b = world.CreateBody(d);
    world.CreateCollider(Box(V(1, 1, 1)), b);
    JointDesc j = Locked(b, a);
    j.anchor = V(0, 0, 1.5f);
    j.angularYMotion = JointMotion::Free;
    const JointId joint = world.CreateJoint(j);
    Vector3 anchor, connected;
    world.GetJointAnchors(joint, anchor, connected);
    EXPECT_LT(Distance(anchor, connected), 1e-5f);
    // b's origin is at z = -3 and the anchor is 1.5 ahead of it, which gives -1.5 in the world.
    EXPECT_NEAR(anchor.z, -1.5f, 1e-5f);
    // Spinning and pushing a at once makes the joint carry both turning and linear motion to b
    // while yaw is free.
    world.SetAngularVelocity(a, V(0, 2, 0));
    world.SetVelocity(a, V(1, 0, 0));
    StepN(world, 100);
    world.GetJointAnchors(joint, anchor, connected);
    EXPECT_LT(Distance(anchor, connected), 0.01f);
}

// The two bodies are not treated alike: losing the connected body leaves the joint in place, tied
// to the world, while losing the body that owns it removes the joint.
TEST(Joint, DestroyingTheConnectedBodyHoldsToTheWorld) {
    PhysicsWorld world;
    const BodyId a = FloatingBall(world, V(0, 0, 0));
    const BodyId b = FloatingBall(world, V(0, 0, 2));
    const JointId joint = world.CreateJoint(Locked(b, a));
    world.DestroyBody(a);
    EXPECT_TRUE(world.IsJoint(joint));
    EXPECT_EQ(world.GetConnectedBody(joint), kNoId);
    // Left free, b would travel 1.5 m in these 25 steps, so staying within 1 cm shows that the
    // joint now holds it to the world.
    world.SetVelocity(b, V(3, 0, 0));
    StepN(world, 25);
    EXPECT_LT(Distance(world.GetPosition(b), V(0, 0, 2)), 0.01f);
    world.DestroyBody(b);
    EXPECT_FALSE(world.IsJoint(joint));
}

}  // namespace
}  // namespace quill::test
