/*
 * Compares the world's sphere overlaps and raycasts with answers the tests work out themselves
 * from simple geometry. Lists of Thing describe the scenes; Build turns them into colliders and
 * returns ids in the same order, so an index found by the test's own search names the collider the
 * world should report. That search applies the layer mask and the trigger setting before measuring
 * distance. A last test repeats downward rays over a ring of static blocks as they settle, move
 * and disappear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "PhysicsTestKit.h"

namespace quill::test {
namespace {

// A primitive placed in a query scene, with what the test needs to work out the answer itself.
struct Thing {
    bool sphere;  // else an axis-aligned box
    Vector3 center;
    float radius;  // sphere radius or box half size
    int layer;
    bool trigger;
    bool onBody;
};

// Distance from a point to the surface, or 0 inside. For a box, each axis counts only the part
// beyond the half size: from the origin, the box at z = 3 with half size 0.5 gives (0, 0, 2.5), so
// 2.5.
float DistanceTo(const Thing& t, const Vector3& p) {
    if (t.sphere) return std::max(0.0f, Distance(p, t.center) - t.radius);
    const Vector3 d = Sub(p, t.center);
    auto out = [&](float v) { return std::max(0.0f, std::fabs(v) - t.radius); };
    return Length(V(out(d.x), out(d.y), out(d.z)));
}

std::vector<ColliderId> Build(PhysicsWorld& world, const std::vector<Thing>& things) {
    std::vector<ColliderId> ids;
    for (const Thing& t : things) {
        // The radius is a half size for boxes, hence the doubling to a full edge length.
        ColliderDesc d =
            t.sphere ? Sphere(t.radius) : Box(V(2 * t.radius, 2 * t.radius, 2 * t.radius));
        d.isTrigger = t.trigger;
        d.layer = t.layer;
        // On a body, the centre goes to the body and the collider stays at the body's origin, so
        // the shape lands in the same place either way. Setting both would shift it twice. The
        // layer is given to body and collider alike, so the mask test has one answer.
        if (t.onBody) {
            BodyDesc b;
            b.position = t.center;
            b.isKinematic = true;
            b.layer = t.layer;
            ids.push_back(world.CreateCollider(d, world.CreateBody(b)));
        } else {
            d.position = t.center;
            ids.push_back(world.CreateCollider(d));
        }
    }
    return ids;
}

// Distances from the origin, in order, are 2.5, 2.5, 3, 2, 2.5 and 2. A radius of 2.6 thus takes
// in all but the sphere at x = -4, and 3.5 reaches that one too. The fourth entry is the only
// trigger, the fifth the only one on a body.
const std::vector<Thing> kSpread = {
    {true, {3, 0, 0}, 0.5f, 0, false, false},  {false, {0, 0, 3}, 0.5f, 1, false, false},
    {true, {-4, 0, 0}, 1.0f, 2, false, false}, {false, {0, 0, -3}, 1.0f, 0, true, false},
    {true, {0, 3, 0}, 0.5f, 3, false, true},   {false, {0, -12, 0}, 10.0f, 0, false, false},
};

struct OverlapCase {
    const char* name;
    Vector3 center;
    float radius;
    std::uint32_t mask;
    QueryTriggers triggers;
};

class Overlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(Overlap, FindsWhatTouchesTheSphere) {
    const OverlapCase& c = GetParam();
    PhysicsWorld world;
    const std::vector<ColliderId> ids = Build(world, kSpread);
    std::vector<ColliderId> expected;
    for (std::size_t i = 0; i < kSpread.size(); ++i) {
        const Thing& t = kSpread[i];
        if (!(c.mask & (1u << t.layer))) continue;
        if (t.trigger && c.triggers == QueryTriggers::Ignore) continue;
        if (DistanceTo(t, c.center) <= c.radius) expected.push_back(ids[i]);
    }
    // The vectors are compared whole, so OverlapSphere has to return ids in ascending order and
    // without duplicates; when nothing touches, both are empty.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(world.OverlapSphere(c.center, c.radius, c.mask, c.triggers), expected);
}

// TwoLayers leaves the box on layer 1 and the sphere on layer 3. InsideOne puts a tiny query
// sphere at the centre of a larger one, where the distance is 0, so containment must count as
// touching.
INSTANTIATE_TEST_SUITE_P(
    Queries, Overlap,
    ::testing::Values(
        OverlapCase{"AllAround", V(0, 0, 0), 2.6f, kAllLayers, QueryTriggers::Collide},
        OverlapCase{"NoTriggers", V(0, 0, 0), 2.6f, kAllLayers, QueryTriggers::Ignore},
        OverlapCase{"TwoLayers", V(0, 0, 0), 2.6f, (1u << 1) | (1u << 3), QueryTriggers::Collide},
        OverlapCase{"InsideOne", V(-4, 0, 0), 0.1f, kAllLayers, QueryTriggers::Collide},
        OverlapCase{"Nothing", V(10, 10, 10), 1.0f, kAllLayers, QueryTriggers::Collide},
        OverlapCase{"WideOnOneLayer", V(0, 0, 0), 3.5f, 1u << 2, QueryTriggers::Collide},
        OverlapCase{"DefaultMask", V(0, 0, 0), 3.5f, kDefaultRaycastLayers,
                    QueryTriggers::Collide}),
    [](const auto& info) { return std::string(info.param.name); });

// Things on the +x axis, hit by a ray along it at height 0.05.
const std::vector<Thing> kRow = {
    {false, {0.5f, 0, 0}, 0.1f, 2, false, false}, {false, {1, 0, 0}, 0.25f, 0, true, false},
    {false, {2, 0, 0}, 0.1f, 0, false, false},    {false, {4, 0, 0}, 0.1f, 1, false, true},
    {true, {6, 0, 0}, 0.5f, 2, false, false},
};

struct RayCase {
    const char* name;
    std::uint32_t mask;
    QueryTriggers triggers;
    float maxDistance;
};

class Ray : public ::testing::TestWithParam<RayCase> {};

TEST_P(Ray, HitsTheNearestEligible) {
    const RayCase& c = GetParam();
    PhysicsWorld world;
    const std::vector<ColliderId> ids = Build(world, kRow);
    const Vector3 origin = V(0, 0.05f, 0);
    int best = -1;
    // Starting from the ray's length with a strict comparison means that anything entered at or
    // beyond the limit is never chosen, and best stays -1.
    float bestDistance = c.maxDistance;
    for (std::size_t i = 0; i < kRow.size(); ++i) {
        const Thing& t = kRow[i];
        if (!(c.mask & (1u << t.layer))) continue;
        if (t.trigger && c.triggers == QueryTriggers::Ignore) continue;
        // A sphere is entered earlier than its centre by the half chord at the ray's height: 6 -
        // sqrt(0.25 - 0.0025) is about 5.5025. Boxes have a flat face at centre minus half size.
        const float entry = t.sphere
                                ? t.center.x - std::sqrt(t.radius * t.radius - origin.y * origin.y)
                                : t.center.x - t.radius;
        if (entry < bestDistance) {
            bestDistance = entry;
            best = int(i);
        }
    }
    RaycastHit hit;
    const bool any = world.Raycast(origin, V(1, 0, 0), c.maxDistance, &hit, c.mask, c.triggers);
    ASSERT_EQ(any, best >= 0);
    // Past this point best is a valid index; on an expected miss it is -1 and must not be used.
    if (!any) return;
    EXPECT_EQ(hit.collider, ids[best]);
    EXPECT_NEAR(hit.distance, bestDistance, 2e-3f);
    EXPECT_NEAR(hit.point.x, bestDistance, 2e-3f);
    const Thing& t = kRow[best];
    // A sphere's normal runs from its centre to the hit point, scaled to unit length by the
    // radius; a box is met on the face looking back along the ray.
    const Vector3 normal =
        t.sphere ? Scale(Sub(hit.point, t.center), 1.0f / t.radius) : V(-1, 0, 0);
    EXPECT_NEAR(Distance(hit.normal, normal), 0.0f, 1e-2f);
    EXPECT_EQ(hit.body != kNoId, t.onBody);
}

// For TooShort, the solid box on layer 0 begins at 1.9, past the 1.5 limit.
INSTANTIATE_TEST_SUITE_P(
    Queries, Ray,
    ::testing::Values(RayCase{"Everything", kAllLayers, QueryTriggers::Collide, 100},
                      RayCase{"DefaultLayers", kDefaultRaycastLayers, QueryTriggers::Collide, 100},
                      RayCase{"NoTriggers", kDefaultRaycastLayers, QueryTriggers::Ignore, 100},
                      RayCase{"BodyLayer", 1u << 1, QueryTriggers::Collide, 100},
                      RayCase{"SphereLayer", ~1u & ~(1u << 1), QueryTriggers::Ignore, 100},
                      RayCase{"TooShort", kDefaultRaycastLayers, QueryTriggers::Ignore, 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Static colliders settle into the broadphase's fixed tree a few steps after they are made,
// which is then rebuilt; moving or removing one afterwards takes it out of that tree again.
// Rays must find each where it is all along.
TEST(Queries, RaysFindStaticsAfterTheySettleMoveAndGo) {
    PhysicsWorld world;
    const ColliderId ground = AddGround(world, 500);
    std::vector<ColliderId> blocks;
    std::vector<Vector3> at;
    // Neighbouring centres are about 24.8 apart on the circle of radius 150. Corners of neighbours
    // may overlap, yet centres always differ by more than the half width of 10 along x or z, so a
    // ray down through one centre meets only that block. The ground reaches 250 each way and lies
    // under them all.
    for (int i = 0; i < 38; ++i) {
        const float a = 6.2831853f * float(i) / 38;
        at.push_back(V(150 * std::cos(a), 4, 150 * std::sin(a)));
        blocks.push_back(world.CreateCollider(Box(V(20, 8, 20), at.back())));
    }
    // Starts 50 above the point and runs 100 down: from y = 54 to -46, so where a block is gone it
    // still reaches the ground at 0. EXPECT is used because ASSERT returns without a value, which
    // a lambda returning an id does not allow.
    auto below = [&](const Vector3& p) {
        RaycastHit hit;
        EXPECT_TRUE(world.Raycast(Add(p, V(0, 50, 0)), V(0, -1, 0), 100, &hit));
        return hit.collider;
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            // A block marked kNoId was destroyed, so its old place must now show the ground.
            if (blocks[i] == kNoId) {
                EXPECT_EQ(below(at[i]), ground) << i;
            } else {
                EXPECT_EQ(below(at[i]), blocks[i]) << i;
            }
        }
    };
    check("made");
    StepN(world, 5);
    check("settled");
    world.SetColliderPose(blocks[0], V(0, 4, 0), Quaternion::identity());
    // The old position is kept before at[0] is overwritten, so the vacated spot can be checked for
    // a leftover as well as the new one.
    const Vector3 was = at[0];
    at[0] = V(0, 4, 0);
    world.DestroyCollider(blocks[1]);
    blocks[1] = kNoId;
    EXPECT_EQ(below(was), ground);
    // Runs before any further step, so the move and the removal must already show in queries; the
    // check after five more steps covers the state once the moved block has settled again.
    check("moved and removed");
    StepN(world, 5);
    check("settled again");
}

}  // namespace
}  // namespace quill::test
