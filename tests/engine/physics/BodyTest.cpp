/*
 * Checks how a rigid body in PhysicsWorld reports and changes its pose, velocity, sleep state and
 * centre of mass, with Bullet doing the simulation. The usual path is to fill a BodyDesc, create
 * the body, attach a collider to its id, step the world and read the result back through the id.
 * Dynamic bodies are placed with SetPose or driven by forces, while kinematic ones are sent
 * somewhere with MovePose before a step. Comparisons are exact where the world must hand back what
 * it was given or leave a value alone, and have a tolerance where arithmetic has worked on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "PhysicsTestKit.h"
#include "engine/physics/PhysicsError.h"

namespace quill::test {
namespace {

// Compares bytes because == treats -0 and 0 as equal, and the pose tests must tell them apart.
// sizeof on a reference gives the size of the object it refers to.
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct PoseCase {
    const char* name;
    Vector3 position;
    Quaternion rotation;
    Vector3 centerOfMass;
};

class PoseRoundTrip : public ::testing::TestWithParam<PoseCase> {};

TEST_P(PoseRoundTrip, ReadsBackExactlyWhatWasGiven) {
    const PoseCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc d;
    d.position = c.position;
    d.rotation = c.rotation;
    // Bullet's body transform sits at the centre of mass, so with an offset set here, a pose
    // worked out again from that transform could differ in the last bits from the one given.
    d.autoCenterOfMass = false;
    d.centerOfMass = c.centerOfMass;
    d.isKinematic = true;  // Bullet never moves it, so the pose must survive steps too
    const BodyId body = world.CreateBody(d);
    world.CreateCollider(Box(V(1, 1, 1)), body);
    EXPECT_TRUE(SameBits(world.GetPosition(body), c.position));
    EXPECT_TRUE(SameBits(world.GetRotation(body), c.rotation));
    StepN(world, 3);
    EXPECT_TRUE(SameBits(world.GetPosition(body), c.position));
    EXPECT_TRUE(SameBits(world.GetRotation(body), c.rotation));

    // And through a teleport of a dynamic body, before Bullet gets to move it.
    BodyDesc dynamic = d;
    dynamic.isKinematic = false;
    const BodyId other = world.CreateBody(dynamic);
    world.SetPose(other, c.position, c.rotation, true);
    EXPECT_TRUE(SameBits(world.GetPosition(other), c.position));
    EXPECT_TRUE(SameBits(world.GetRotation(other), c.rotation));
    Vector3 p;
    Quaternion q;
    // No step has run since the teleport, so even halfway through a step the position must be the
    // exact target.
    world.GetInterpolatedPose(other, 0.5f, p, q);
    EXPECT_TRUE(SameBits(p, c.position));
}

// NegativeW matters because q and -q are the same turn, so code that normalises the sign would
// still look right but fail the bit comparison. In TinyAngle the half angle is about 8.7e-6
// radians and its cosine rounds to 1 as a float, so the turn survives only in the x part. The
// names become part of the test names, which must be unique and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Poses, PoseRoundTrip,
    ::testing::Values(
        PoseCase{"Identity", V(0, 0, 0), Quaternion::identity(), V(0, 0, 0)},
        PoseCase{"YawRight", V(1.5f, 2.25f, -3.125f), AxisAngle(V(0, 1, 0), 90), V(0, -0.5f, 0)},
        PoseCase{"OddAxis", V(-123.456f, 7.89e-3f, 4567.1f),
                 AxisAngle(V(0.48f, 0.6f, 0.64f), 33.3f), V(0.1f, 0.2f, 0.3f)},
        PoseCase{"NegativeW", V(0.1f, 0.2f, 0.3f), Quaternion{0.5f, -0.5f, 0.5f, -0.5f},
                 V(0, 0, 1)},
        PoseCase{"TinyAngle", V(1e-6f, 0, -1e-6f), AxisAngle(V(1, 0, 0), 1e-3f), V(0, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Body, TeleportZeroesVelocityOnlyWhenAsked) {
    for (bool zero : {true, false}) {
        PhysicsWorld world;
        BodyDesc d;
        d.useGravity = false;
        const BodyId body = world.CreateBody(d);
        world.CreateCollider(Sphere(0.5f), body);
        world.SetVelocity(body, V(3, 0, 0));
        world.SetAngularVelocity(body, V(0, 2, 0));
        world.SetPose(body, V(10, 0, 0), Quaternion::identity(), zero);
        // The step at the end shows that the velocity really is gone or kept: at 0.02 s a step the
        // body ends at x = 10 when zeroed and at 10.06 when not.
        const float expected = zero ? 0.0f : 3.0f;
        EXPECT_FLOAT_EQ(world.GetVelocity(body).x, expected) << "zero=" << zero;
        EXPECT_FLOAT_EQ(world.GetAngularVelocity(body).y, zero ? 0.0f : 2.0f);
        world.Step(kStep);
        EXPECT_NEAR(world.GetPosition(body).x, 10 + expected * kStep, 1e-5f);
    }
}

struct FreezeCase {
    const char* name;
    // A bit mask: position and rotation have three bits each, in the order X, Y, Z, which the
    // shifts in the test rely on.
    std::uint8_t constraints;
};

class Freeze : public ::testing::TestWithParam<FreezeCase> {};

TEST_P(Freeze, FrozenAxesDoNotMoveOthersDo) {
    const std::uint8_t c = GetParam().constraints;
    PhysicsWorld world;
    BodyDesc d;
    // Gravity and angular drag are off so that only the two pushes below and the constraints
    // decide the velocities.
    d.useGravity = false;
    d.angularDrag = 0;
    d.constraints = c;
    const BodyId body = world.CreateBody(d);
    world.CreateCollider(Box(V(1, 2, 3)), body);
    // Every axis gets a nonzero push, so a zero read back on an axis can only come from freezing
    // it.
    world.AddForce(body, V(1, 2, 3), ForceMode::VelocityChange);
    world.AddTorque(body, V(0.5f, 0.6f, 0.7f), ForceMode::VelocityChange);
    StepN(world, 5);
    const Vector3 v = world.GetVelocity(body);
    const Vector3 w = world.GetAngularVelocity(body);
    const float lin[3] = {v.x, v.y, v.z};
    const float ang[3] = {w.x, w.y, w.z};
    for (int axis = 0; axis < 3; ++axis) {
        // Shifting the X bit by 1 gives Y and by 2 gives Z, so one loop covers the three axes.
        const bool posFrozen = c & (kFreezePositionX << axis);
        const bool rotFrozen = c & (kFreezeRotationX << axis);
        if (posFrozen) {
            // Exactly zero, with no tolerance: a tiny leftover would let a frozen axis creep over
            // many steps.
            EXPECT_EQ(lin[axis], 0.0f) << "axis " << axis;
        } else {
            EXPECT_NE(lin[axis], 0.0f) << "axis " << axis;
        }
        if (rotFrozen) {
            EXPECT_EQ(ang[axis], 0.0f) << "axis " << axis;
        }
    }
    // The box has unequal sides, so spin can pass from one axis to another; free rotation is
    // therefore checked by its length. The torque alone gives about 1.05, well above the limit.
    if ((c & kFreezeRotation) == 0) {
        EXPECT_GT(Length(w), 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, Freeze,
    ::testing::Values(FreezeCase{"None", kConstraintNone},
                      FreezeCase{"PositionX", kFreezePositionX},
                      FreezeCase{"PositionYZ", kFreezePositionY | kFreezePositionZ},
                      FreezeCase{"RotationY", kFreezeRotationY},
                      FreezeCase{"RotationXZ", kFreezeRotationX | kFreezeRotationZ},
                      FreezeCase{"All", kFreezeAll}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Body, DragScalesVelocityPerStep) {
    for (float drag : {0.0f, 0.5f, 2.0f, 10.0f}) {
        PhysicsWorld world;
        BodyDesc d;
        d.useGravity = false;
        d.drag = drag;
        const BodyId body = world.CreateBody(d);
        world.CreateCollider(Sphere(0.5f), body);
        world.SetVelocity(body, V(10, 0, 0));
        const int steps = 50;
        StepN(world, steps);
        // Each step divides the velocity by 1 + drag * kStep. With drag 2 and 50 steps that is 10
        // / 1.04^50, about 1.407, whereas continuous decay would give about 1.353, which is
        // outside the 0.01 tolerance. Changing the drag formula therefore fails here even if it
        // looks equally plausible.
        const float expected = 10.0f * std::pow(1.0f / (1.0f + drag * kStep), float(steps));
        EXPECT_NEAR(world.GetVelocity(body).x, expected, 1e-3f * 10) << "drag " << drag;
    }
}

TEST(Body, GravityAndKinematicFlags) {
    // A kinematic body stays put even with useGravity set; only a dynamic body with gravity falls.
    struct Case {
        bool kinematic, useGravity;
        bool falls;
    } cases[] = {{false, true, true}, {false, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        PhysicsWorld world;
        BodyDesc d;
        d.position = V(0, 10, 0);
        d.isKinematic = c.kinematic;
        d.useGravity = c.useGravity;
        const BodyId body = world.CreateBody(d);
        world.CreateCollider(Sphere(0.5f), body);
        StepN(world, 50);  // one second
        const float drop = 10 - world.GetPosition(body).y;
        if (c.falls) {
            // The exact fall is 4.905. Bullet updates velocity before position, so 50 steps add up
            // to 9.81 * 0.0004 * 1275, about 5.003, and the tolerance has to cover that difference
            // of 0.098.
            EXPECT_NEAR(drop, 0.5f * 9.81f, 0.15f);
        } else {
            EXPECT_EQ(drop, 0.0f) << "kinematic " << c.kinematic << " gravity " << c.useGravity;
        }
    }
}

TEST(Body, KinematicMovePushesWhatIsInTheWay) {
    PhysicsWorld world;
    AddGround(world);
    BodyDesc k;
    k.isKinematic = true;
    // The pusher's front face starts at -2.5 and the box's near face at -0.5, so the first 50
    // moves of 0.04 only close the gap and the rest do the shoving.
    k.position = V(-3, 0.5f, 0);
    const BodyId pusher = world.CreateBody(k);
    world.CreateCollider(Box(V(1, 1, 3)), pusher);
    BodyDesc b;
    b.position = V(0, 0.5f, 0);
    const BodyId box = world.CreateBody(b);
    world.CreateCollider(Box(V(1, 1, 1)), box);
    // Lets the box settle on the ground before anything touches it.
    StepN(world, 10);
    for (int i = 0; i < 100; ++i) {
        // The target is worked out from the current position each time, so 100 moves carry the
        // pusher from -3 to 1 only if no move is lost or cut short by the contact.
        const Vector3 p = world.GetPosition(pusher);
        world.MovePose(pusher, V(p.x + 0.04f, p.y, p.z), Quaternion::identity());
        world.Step(kStep);
    }
    // A kinematic body's velocity follows from the distance it was sent in one step: 0.04 / 0.02
    // is 2. Contacts need it to push rather than merely overlap.
    EXPECT_NEAR(world.GetVelocity(pusher).x, 0.04f / kStep, 1e-3f);
    EXPECT_NEAR(world.GetPosition(pusher).x, 1.0f, 1e-4f);
    // The box was shoved ahead of the pusher's front face.
    EXPECT_GT(world.GetPosition(box).x, world.GetPosition(pusher).x + 0.9f);
}

TEST(Body, InterpolatedPoseBlendsTheLastStep) {
    PhysicsWorld world;
    BodyDesc d;
    d.position = V(0, 10, 0);
    d.interpolate = true;
    const BodyId smooth = world.CreateBody(d);
    // Neither body gets a collider, so the two can start at the same spot and fall alike without
    // touching.
    d.interpolate = false;
    const BodyId plain = world.CreateBody(d);
    StepN(world, 10);
    // The heights on both sides of one step are the two ends of the blend.
    const float before = world.GetPosition(smooth).y;
    world.Step(kStep);
    const float after = world.GetPosition(smooth).y;
    // Without a real fall the two ends would be equal and any blend would pass.
    ASSERT_LT(after, before);
    for (float alpha : {0.0f, 0.25f, 0.5f, 1.0f}) {
        Vector3 p;
        Quaternion q;
        world.GetInterpolatedPose(smooth, alpha, p, q);
        // Alpha 0 gives the pose before the last step and 1 the pose after it.
        EXPECT_NEAR(p.y, before + (after - before) * alpha, 1e-5f) << alpha;
        // A body without interpolation ignores alpha and reports its current pose exactly.
        world.GetInterpolatedPose(plain, alpha, p, q);
        EXPECT_EQ(p.y, world.GetPosition(plain).y) << alpha;
    }

    // A kinematic mover blends from where it was to where it was sent.
    BodyDesc k;
    k.isKinematic = true;
    k.interpolate = true;
    const BodyId mover = world.CreateBody(k);
    // A step at rest first, so that the blend below has an unmoved pose to start from.
    world.Step(kStep);
    world.MovePose(mover, V(1, 0, 0), AxisAngle(V(0, 1, 0), 90));
    world.Step(kStep);
    Vector3 p;
    Quaternion q;
    world.GetInterpolatedPose(mover, 0.5f, p, q);
    // Half of the way from 0 to 1, and below it half of the 90 degree turn.
    EXPECT_NEAR(p.x, 0.5f, 1e-5f);
    EXPECT_NEAR(Heading(q), 45.0f, 1e-3f);
}

TEST(Body, DisabledBodyLeavesTheWorld) {
    PhysicsWorld world;
    BodyDesc d;
    d.position = V(0, 5, 0);
    const BodyId body = world.CreateBody(d);
    world.CreateCollider(Box(V(1, 1, 1)), body);
    world.SetBodyEnabled(body, false);
    StepN(world, 25);
    // Exact, because a disabled body must not be integrated at all, even though its gravity is on.
    EXPECT_EQ(world.GetPosition(body).y, 5.0f);
    // The ray runs from y = 10 down to -10, straight through the body at 5, so a miss means that
    // its collider has left the queries too.
    EXPECT_FALSE(world.Raycast(V(0, 10, 0), V(0, -1, 0), 20));
    world.SetBodyEnabled(body, true);
    EXPECT_TRUE(world.Raycast(V(0, 10, 0), V(0, -1, 0), 20));
    StepN(world, 25);
    // Half a second of falling is about 1.2, which puts the body near 3.7. The time spent disabled
    // must not count.
    EXPECT_LT(world.GetPosition(body).y, 4.5f);
}

TEST(Body, CenterOfMassFromCollidersOrSet) {
    PhysicsWorld world;
    BodyDesc d;
    d.useGravity = false;
    d.position = V(5, 1, 2);
    const BodyId body = world.CreateBody(d);
    // Volumes 8 and 1: the centroid sits 8/9 of the way towards the big box.
    world.CreateCollider(Box(V(2, 2, 2), V(1, 0, 0)), body);
    world.CreateCollider(Box(V(1, 1, 1), V(-2, 0, 0)), body);
    // Comes to 6 / 9, about 0.667 in body space, which is 5.667 in the world.
    const float expectedX = (8 * 1.0f + 1 * -2.0f) / 9.0f;
    EXPECT_NEAR(world.GetCenterOfMass(body).x, expectedX, 1e-5f);
    EXPECT_NEAR(world.GetWorldCenterOfMass(body).x, 5 + expectedX, 1e-5f);

    // An explicit centre replaces the one worked out from the colliders until ResetCenterOfMass.
    // With the body at y = 1, an offset of -1 puts the world centre at 0.
    world.SetCenterOfMass(body, V(0, -1, 0));
    EXPECT_EQ(world.GetPosition(body).x, 5.0f);  // the owner's pose does not move
    EXPECT_NEAR(world.GetWorldCenterOfMass(body).y, 0.0f, 1e-5f);
    // A push through the centre of mass does not turn the body.
    world.AddForceAtPosition(body, V(100, 0, 0), world.GetWorldCenterOfMass(body),
                             ForceMode::Impulse);
    StepN(world, 5);
    // If Bullet still held the old centre, this impulse would act on an arm of 1 in y and set the
    // body spinning.
    EXPECT_NEAR(Length(world.GetAngularVelocity(body)), 0.0f, 1e-5f);
    world.ResetCenterOfMass(body);
    EXPECT_NEAR(world.GetCenterOfMass(body).x, expectedX, 1e-5f);
}

TEST(Body, RestingBodiesSleepButVehiclesNever) {
    PhysicsWorld world;
    AddGround(world);
    BodyDesc d;
    d.position = V(0, 0.5f, 0);
    const BodyId crate = world.CreateBody(d);
    world.CreateCollider(Box(V(1, 1, 1)), crate);
    // The description is reused: the crate was made before neverSleep was set, so the flag applies
    // only to the second body.
    d.position = V(5, 0.5f, 0);
    d.neverSleep = true;
    const BodyId awake = world.CreateBody(d);
    world.CreateCollider(Box(V(1, 1, 1)), awake);
    // Five seconds, long enough for the crate to lie still and drop off.
    StepN(world, 250);
    EXPECT_TRUE(world.IsSleeping(crate));
    EXPECT_FALSE(world.IsSleeping(awake));
    world.WakeUp(crate);
    EXPECT_FALSE(world.IsSleeping(crate));
}

// PoseVersion moves on whenever GetPosition/GetRotation may read differently, and only then:
// the component layer writes a body back to its Transform when it does.
TEST(Body, PoseVersionMovesOnWithThePose) {
    PhysicsWorld world;
    AddGround(world);
    BodyDesc d;
    d.position = V(0, 2, 0);
    const BodyId crate = world.CreateBody(d);
    world.CreateCollider(Box(V(1, 1, 1)), crate);
    d.position = V(5, 3, 0);
    d.isKinematic = true;
    const BodyId lift = world.CreateBody(d);
    world.CreateCollider(Box(V(1, 1, 1)), lift);
    EXPECT_EQ(world.PoseVersion(crate), world.PoseVersion(crate)) << "asked twice";
    // Versions of different bodies must not coincide, so a remembered number cannot be mistaken
    // for another body's.
    EXPECT_NE(world.PoseVersion(crate), world.PoseVersion(lift)) << "one counter for all";

    // The rows share one world and run in this order, each starting from what the last one left,
    // so moving a row can change its result. The kinematic move has no Step in its row: the
    // version must change as soon as MovePose is called. "Placed at its spot" keeps the position
    // but undoes the 30 degree turn of the row before, so it still counts as a change.
    struct Case {
        const char* name;
        BodyId body;
        std::function<void()> change;
        bool moves;
    } cases[] = {
        {"falling", crate, [&] { world.Step(kStep); }, true},
        {"kinematic left alone", lift, [&] { world.Step(kStep); }, false},
        {"kinematic moved", lift,
         [&] { world.MovePose(lift, V(6, 3, 0), AxisAngle(V(0, 1, 0), 10)); }, true},
        {"put to sleep", crate,
         [&] {
             // The crate is still in the air, so it hangs there while asleep, and five steps must
             // leave its version alone.
             world.Sleep(crate);
             StepN(world, 5);
         },
         false},
        {"woken", crate,
         [&] {
             // Waking alone does not move the crate; the step lets it fall again.
             world.WakeUp(crate);
             world.Step(kStep);
         },
         true},
        {"centre of mass moved", crate, [&] { world.SetCenterOfMass(crate, V(0, 0.2f, 0)); }, true},
        {"placed", crate,
         [&] { world.SetPose(crate, V(0, 4, 0), AxisAngle(V(0, 1, 0), 30), true); }, true},
        {"placed at its spot", crate,
         [&] { world.SetPose(crate, V(0, 4, 0), Quaternion::identity(), true); }, true},
        // Bullet's transform keeps +0 either way; only the pose handed back tells them apart.
        {"placed at -0 instead of 0", crate,
         [&] { world.SetPose(crate, V(-0.0f, 4, 0), Quaternion::identity(), true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read just before the change, so that steps taken in earlier rows do not count for this
        // one.
        const std::uint64_t before = world.PoseVersion(c.body);
        c.change();
        EXPECT_EQ(world.PoseVersion(c.body) != before, c.moves);
    }
    // An == comparison cannot see the sign of zero, so signbit is needed.
    EXPECT_TRUE(std::signbit(world.GetPosition(crate).x)) << "still given back as it was set";
    // A body made where an old one was never repeats its version.
    const std::uint64_t old = world.PoseVersion(crate);
    world.DestroyBody(crate);
    const BodyId again = world.CreateBody(d);
    // Greater and not merely different: the counter keeps growing across bodies, so a caller
    // holding the old number still sees a change.
    EXPECT_GT(world.PoseVersion(again), old);
}

TEST(Body, BadIdsAndSettingsNameTheProblem) {
    PhysicsWorld world;
    const BodyId body = world.CreateBody({});
    // Keeps the id but not the body, for the stale id row below.
    world.DestroyBody(body);
    EXPECT_FALSE(world.IsBody(body));
    struct Case {
        const char* name;
        std::function<void()> call;
        // A piece of text the error must contain, so that the message points to the setting at
        // fault.
        const char* mentions;
    } cases[] = {
        {"stale id", [&] { world.GetPosition(body); }, "body"},
        {"zero mass",
         [&] {
             BodyDesc d;
             d.mass = 0;
             world.CreateBody(d);
         },
         "mass"},
        {"bad layer",
         [&] {
             BodyDesc d;
             // Layers run from 0 to 31, so this is the first value out of range.
             d.layer = 32;
             world.CreateBody(d);
         },
         "layer"},
        {"negative box", [&] { world.CreateCollider(Box(V(1, -1, 1))); }, "size"},
        {"mesh on body",
         [&] {
             ColliderDesc c;
             c.shape = ColliderShape::TriangleMesh;
             world.CreateCollider(c, world.CreateBody({}));
         },
         "TriangleMesh"},
        {"trigger mesh",
         [&] {
             ColliderDesc c;
             c.shape = ColliderShape::TriangleMesh;
             c.isTrigger = true;
             // The mesh itself is well formed, which leaves the trigger flag as the only thing to
             // complain about.
             c.points = {V(0, 0, 0), V(1, 0, 0), V(0, 0, 1)};
             c.triangles = {0, 1, 2};
             world.CreateCollider(c);
         },
         "isTrigger"},
        {"bad triangle index",
         [&] {
             ColliderDesc c;
             c.shape = ColliderShape::TriangleMesh;
             c.points = {V(0, 0, 0), V(1, 0, 0), V(0, 0, 1)};
             // Three points allow indices 0 to 2, so 3 is one past the end.
             c.triangles = {0, 1, 3};
             world.CreateCollider(c);
         },
         "triangles"},
        {"wheel radius",
         [&] {
             WheelDesc w;
             w.radius = 0;
             // The wheel gets a fresh, valid body, so the error can only be about the wheel.
             world.CreateWheel(world.CreateBody({}), w);
         },
         "radius"},
        {"zero step", [&] { world.Step(0); }, "dt"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only when the call did not throw. An exception of another type is not caught
            // here and fails the whole test.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const PhysicsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

TEST(Body, SameInputsSameResults) {
    // Builds a new world on each call, so nothing carries over from the first run to the second.
    auto simulate = [] {
        PhysicsWorld world;
        AddGround(world);
        std::vector<BodyId> bodies;
        for (int i = 0; i < 8; ++i) {
            BodyDesc d;
            // Spheres and boxes alternate in a leaning, tilted stack that collapses into many
            // contacts. There, a change in the order of solving soon grows into different
            // positions.
            d.position = V(0.3f * i, 1.0f + 1.1f * i, 0.1f * i);
            d.rotation = AxisAngle(V(0, 0, 1), 10.0f * i);
            bodies.push_back(world.CreateBody(d));
            world.CreateCollider(i % 2 ? Box(V(1, 1, 1)) : Sphere(0.5f), bodies.back());
        }
        StepN(world, 200);
        std::vector<float> out;
        for (BodyId b : bodies) {
            const Vector3 p = world.GetPosition(b);
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    // The floats are compared exactly: the runs must agree completely, not just end up close.
    EXPECT_EQ(simulate(), simulate());
}

}  // namespace
}  // namespace quill::test
