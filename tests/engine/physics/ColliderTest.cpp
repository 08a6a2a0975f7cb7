/*
 * Builds one collider shape after another in a fresh PhysicsWorld and checks where rays and
 * resting bodies meet its surface. Two parameterised suites take a shape with a hand-worked
 * height: one treats it as static scenery probed from above, the other hangs it on a body that
 * settles on the ground. The remaining tests cover compound bodies, colliders disabled or
 * destroyed under load, and static colliders moved between steps. Worlds advance only through
 * StepN at 0.02 s a step, so 150 steps give 3 s to come to rest.
 */
#include <gtest/gtest.h>

#include <string>

#include "PhysicsTestKit.h"

namespace quill::test {
namespace {

// The direction picks the long axis: 0 is x, 1 is y, 2 is z. The height includes both round caps,
// so radius 0.5 and height 3 along y reaches 1.5 above the centre.
ColliderDesc Capsule(float radius, float height, int direction) {
    ColliderDesc d;
    d.shape = ColliderShape::Capsule;
    d.radius = radius;
    d.height = height;
    d.direction = direction;
    return d;
}

// The points are the eight corners of a cube around the origin; the offset goes into center
// instead of into the points, so the tests also show that a hull honours center.
ColliderDesc Hull(float half, const Vector3& center) {
    ColliderDesc d;
    d.shape = ColliderShape::ConvexHull;
    for (float x : {-half, half}) {
        for (float y : {-half, half}) {
            for (float z : {-half, half}) d.points.push_back(V(x, y, z));
        }
    }
    d.center = center;
    return d;
}

// Both triangles share the diagonal from corner 0 to corner 2, which is the line x = z. The
// downward ray at x = z = 0.05 therefore lands right on the seam and must not slip between them.
ColliderDesc Quad(float y, float half) {
    ColliderDesc d;
    d.shape = ColliderShape::TriangleMesh;
    d.points = {V(-half, y, -half), V(half, y, -half), V(half, y, half), V(-half, y, half)};
    d.triangles = {0, 1, 2, 0, 2, 3};
    return d;
}

// Takes the description by value, so the caller's copy keeps its own rotation.
ColliderDesc Rotated(ColliderDesc d, const Quaternion& q) {
    d.rotation = q;
    return d;
}

// Added to the expected height of hull cases only: a hull's surface is met this far outside its
// points, so a half size of 0.5 rests at 0.51.
constexpr float kHullMargin = 0.01f;

struct StaticShapeCase {
    const char* name;
    ColliderDesc desc;
    float top;     // highest point above the origin, from the shape's own numbers
    bool flatTop;  // a ball dropped there stays
};

class StaticShape : public ::testing::TestWithParam<StaticShapeCase> {};

TEST_P(StaticShape, RayAndDroppedBallFindTheTop) {
    const StaticShapeCase& c = GetParam();
    PhysicsWorld world;
    const ColliderId shape = world.CreateCollider(c.desc);
    RaycastHit hit;
    // The ray is slightly off the axis, so on round shapes it lands a little below the top. For
    // the upright capsule of radius 0.5 the drop is 0.5 - sqrt(0.25 - 0.005), about 0.005, which
    // the 0.012 tolerance below absorbs.
    ASSERT_TRUE(world.Raycast(V(0.05f, 10, 0.05f), V(0, -1, 0), 20, &hit));
    EXPECT_EQ(hit.collider, shape);
    // The collider was created without a body, so the hit must name none.
    EXPECT_EQ(hit.body, kNoId);
    EXPECT_NEAR(hit.point.y, c.top, 0.012f);
    EXPECT_NEAR(hit.distance, 10 - c.top, 0.012f);
    EXPECT_GT(hit.normal.y, 0.9f);
    // On a round top the off-centre ball would roll away, so only the ray half applies there.
    if (!c.flatTop) return;
    BodyDesc ball;
    ball.position = V(0.05f, c.top + 1, 0.05f);
    const BodyId body = world.CreateBody(ball);
    world.CreateCollider(Sphere(0.25f), body);
    StepN(world, 150);
    EXPECT_NEAR(world.GetPosition(body).y, c.top + 0.25f, 0.02f);
}

// Each top follows from the description. The rotated box is 4 long in x and 0.5 in y; a quarter
// turn about z stands it on end, giving 4 / 2 = 2. The hull gives center 1 + half 1 + margin.
INSTANTIATE_TEST_SUITE_P(
    Shapes, StaticShape,
    ::testing::Values(
        StaticShapeCase{"Box", Box(V(2, 1, 2), V(0, 0.5f, 0)), 1.0f, true},
        StaticShapeCase{"RotatedBox", Rotated(Box(V(4, 0.5f, 4)), AxisAngle(V(0, 0, 1), 90)), 2.0f,
                        true},
        StaticShapeCase{"Sphere", Sphere(1.0f), 1.0f, false},
        StaticShapeCase{"CapsuleUp", Capsule(0.5f, 3, 1), 1.5f, false},
        StaticShapeCase{"CapsuleAlongZ", Capsule(0.5f, 4, 2), 0.5f, false},
        StaticShapeCase{"HullWithCenter", Hull(1, V(0, 1, 0)), 2.0f + kHullMargin, true},
        StaticShapeCase{"Mesh", Quad(0.7f, 5), 0.7f, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct BodyShapeCase {
    const char* name;
    ColliderDesc desc;
    float restHeight;  // of the body's origin, standing on y = 0
};

class BodyShape : public ::testing::TestWithParam<BodyShapeCase> {};

TEST_P(BodyShape, RestsOnItsLowestPoint) {
    const BodyShapeCase& c = GetParam();
    PhysicsWorld world;
    AddGround(world);
    BodyDesc d;
    // Starts half a unit above the expected rest height, so the body has to fall and be stopped by
    // its shape instead of merely staying put.
    d.position = V(0, c.restHeight + 0.5f, 0);
    d.constraints = kFreezeRotation;  // keep upright shapes from toppling
    const BodyId body = world.CreateBody(d);
    world.CreateCollider(c.desc, body);
    StepN(world, 150);
    EXPECT_NEAR(world.GetPosition(body).y, c.restHeight, 0.02f);
}

// The rest height is the distance from the body's origin down to the shape's lowest point, and is
// negative when the whole shape sits above the origin. OffsetFrame has its box centre at 2 and
// half size 0.5, so its underside is at 1.5 and the origin settles at -1.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BodyShape,
    ::testing::Values(BodyShapeCase{"Box", Box(V(1, 2, 1)), 1.0f},
                      BodyShapeCase{"BoxWithCenter",
                                    [] {
                                        ColliderDesc d = Box(V(1, 1, 1));
                                        // Lifts the box by its own half height, which puts its
                                        // underside level with the body's origin and makes the
                                        // rest height 0.
                                        d.center = V(0, 0.5f, 0);
                                        return d;
                                    }(),
                                    0.0f},
                      BodyShapeCase{"Sphere", Sphere(0.5f), 0.5f},
                      BodyShapeCase{"CapsuleUp", Capsule(0.3f, 2, 1), 1.0f},
                      BodyShapeCase{"CapsuleAlongX", Capsule(0.3f, 2, 0), 0.3f},
                      BodyShapeCase{"CapsuleLaidDown",
                                    Rotated(Capsule(0.3f, 2, 1), AxisAngle(V(1, 0, 0), 90)), 0.3f},
                      BodyShapeCase{"Hull", Hull(0.5f, V(0, 0, 0)), 0.5f + kHullMargin},
                      BodyShapeCase{"OffsetFrame", Box(V(1, 1, 1), V(0, 2, 0)), -1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Collider, CompoundReportsWhichChildWasHit) {
    PhysicsWorld world;
    BodyDesc d;
    d.position = V(0, 1, 0);
    d.isKinematic = true;
    const BodyId body = world.CreateBody(d);
    const ColliderId left = world.CreateCollider(Box(V(1, 1, 1), V(-2, 0, 0)), body);
    const ColliderId right = world.CreateCollider(Box(V(1, 1, 1), V(2, 0, 0)), body);
    // The boxes cover x from -2.5 to -1.5 and from 1.5 to 2.5, so the ray at x = 0 passes through
    // the gap and must report no hit. Their tops are at 1 + 0.5 = 1.5.
    struct Case {
        float x;
        ColliderId expected;
    } cases[] = {{-2, left}, {2, right}, {0, kNoId}};
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool any = world.Raycast(V(c.x, 10, 0), V(0, -1, 0), 20, &hit);
        EXPECT_EQ(any, c.expected != kNoId) << c.x;
        if (!any) continue;
        EXPECT_EQ(hit.collider, c.expected) << c.x;
        EXPECT_EQ(hit.body, body);
        EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
        EXPECT_EQ(world.GetColliderBody(hit.collider), body);
    }
}

TEST(Collider, DisabledOrDestroyedSolidStopsColliding) {
    for (bool destroy : {false, true}) {
        PhysicsWorld world;
        AddGround(world);
        BodyDesc d;
        d.position = V(0, 0.5f, 0);
        const BodyId body = world.CreateBody(d);
        const ColliderId box = world.CreateCollider(Box(V(1, 1, 1)), body);
        StepN(world, 50);
        // Confirms the box was really being held up, so that the later fall can only come from
        // losing its collider.
        EXPECT_NEAR(world.GetPosition(body).y, 0.5f, 0.02f);
        if (destroy) {
            world.DestroyCollider(box);
            EXPECT_FALSE(world.IsCollider(box));
        } else {
            world.SetColliderEnabled(box, false);
        }
        StepN(world, 50);
        EXPECT_LT(world.GetPosition(body).y, -1.0f) << "destroy " << destroy;
    }
}

TEST(Collider, StaticColliderMoves) {
    PhysicsWorld world;
    const ColliderId wall = world.CreateCollider(Box(V(1, 1, 1), V(5, 0, 0)));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(V(0, 0, 0), V(1, 0, 0), 100, &hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // No step runs between the move and the next ray, so the query must use the new pose at once:
    // 8 - 0.5 = 7.5.
    world.SetColliderPose(wall, V(8, 0, 0), Quaternion::identity());
    ASSERT_TRUE(world.Raycast(V(0, 0, 0), V(1, 0, 0), 100, &hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    EXPECT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
}

// Static colliders keep their bounds between steps; moving one (also while disabled) must still
// be met where it is now, by bodies and by rays.
TEST(Collider, StaticColliderMovedBetweenStepsIsMetWhereItNowIs) {
    for (bool whileDisabled : {false, true}) {
        PhysicsWorld world;
        const ColliderId floor = world.CreateCollider(Box(V(20, 1, 20), V(0, -0.5f, 0)));
        // Stepping first lets the world take in the floor at its old place, with its top at y = 0,
        // before it is moved.
        StepN(world, 5);
        if (whileDisabled) world.SetColliderEnabled(floor, false);
        world.SetColliderPose(floor, V(0, -5.5f, 0), Quaternion::identity());
        if (whileDisabled) world.SetColliderEnabled(floor, true);
        StepN(world, 5);
        BodyDesc d;
        // This is below the old slab, which spanned -1 to 0, so only the floor's new top at -5 can
        // stop the ball; with radius 0.5 it rests at -4.5.
        d.position = V(0, -2, 0);
        const BodyId ball = world.CreateBody(d);
        world.CreateCollider(Sphere(0.5f), ball);
        StepN(world, 150);
        EXPECT_NEAR(world.GetPosition(ball).y, -4.5f, 0.05f) << "disabled " << whileDisabled;
        RaycastHit hit;
        // Cast at x = z = 5, well clear of the ball resting at the centre.
        ASSERT_TRUE(world.Raycast(V(5, 0, 5), V(0, -1, 0), 20, &hit));
        EXPECT_EQ(hit.collider, floor);
        EXPECT_NEAR(hit.point.y, -5.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace quill::test
