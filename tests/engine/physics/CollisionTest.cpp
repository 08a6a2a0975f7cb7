/*
 * Drives small scenes through the physics world with an EventLog as listener, then checks which
 * collision calls came and what they carried. The impact test builds one touching pair per case
 * and samples velocities just before each step, so every new enter entry can be compared with the
 * speeds the pair had on approach. The other tests look at which pairs are reported at all: layers
 * switched off against each other, and a kinematic body meeting a static box. The listener is set
 * before any collider is created, so the log covers the whole run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "EventLog.h"
#include "PhysicsTestKit.h"

namespace quill::test {
namespace {

struct Mover {
    Vector3 position, velocity;
    float radius;
    bool kinematic;
    bool gravity;
};

struct ImpactCase {
    const char* name;
    bool ground;  // a static ground box with its top at y = 0
    Mover a, b;
    float expectedSpeed;  // |relative velocity| worked out from the setup
    bool bouncy;          // full restitution: the pair must part again
};

class Impact : public ::testing::TestWithParam<ImpactCase> {};

// Bodies are created in the order a, b, and bodyOf links each collider to its body. The ground is
// stored under kNoId, which the helpers below read as zero velocity and the collider's own
// position.
TEST_P(Impact, BothSidesGetTheApproachVelocity) {
    const ImpactCase& c = GetParam();
    PhysicsWorld world;
    EventLog log;
    world.SetListener(&log);
    std::map<ColliderId, BodyId> bodyOf;
    ColliderId ground = kNoId;
    if (c.ground) {
        ColliderDesc g = Box(V(100, 2, 100), V(0, -1, 0));
        g.bounciness = c.bouncy ? 1.0f : 0.0f;
        ground = world.CreateCollider(g);
        bodyOf[ground] = kNoId;
    }
    std::vector<BodyId> bodies;
    for (const Mover* m : {&c.a, &c.b}) {
        // A radius of zero marks an unused slot, so cases against the ground create only one body.
        if (m->radius <= 0) continue;
        BodyDesc d;
        d.position = m->position;
        d.isKinematic = m->kinematic;
        d.useGravity = m->gravity;
        d.angularDrag = 0;
        const BodyId body = world.CreateBody(d);
        ColliderDesc s = Sphere(m->radius);
        s.bounciness = c.bouncy ? 1.0f : 0.0f;
        bodyOf[world.CreateCollider(s, body)] = body;
        world.SetVelocity(body, m->velocity);
        bodies.push_back(body);
    }
    auto velocityOf = [&](BodyId b) { return b == kNoId ? V(0, 0, 0) : world.GetVelocity(b); };
    auto centreOf = [&](ColliderId id) {
        const BodyId b = bodyOf[id];
        return b == kNoId ? world.GetColliderDesc(id).position : world.GetPosition(b);
    };

    std::map<BodyId, Vector3> before;
    std::size_t seen = 0;
    int enters = 0;
    for (int step = 0; step < 200; ++step) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            // Only mover a can be driven by pose. It is always bodies[0], because a is created
            // first, and it gets a fresh target one step ahead each time.
            if (c.a.kinematic && i == 0) {
                const Vector3 p = world.GetPosition(bodies[0]);
                world.MovePose(bodies[0], Add(p, Scale(c.a.velocity, kStep)),
                               Quaternion::identity());
            }
        }
        // Taken before the step because the impact changes the velocities. With gravity on, one
        // step adds 9.81 * 0.02 = 0.196 m/s, far above the 1e-5 tolerance below, so the reported
        // velocity has to be the one from the start of the step.
        before.clear();
        before[kNoId] = V(0, 0, 0);
        for (BodyId b : bodies) before[b] = velocityOf(b);
        log.step = step;
        world.Step(kStep);
        // The cursor carries over between steps, so each entry is checked once, while before still
        // holds the velocities of the step that produced it.
        for (; seen < log.entries.size(); ++seen) {
            const EventLog::Entry& e = log.entries[seen];
            if (e.kind != "CollisionEnter") continue;
            ++enters;
            // Other minus self, so the two sides see opposite signs. In HeadOn, a gets -1 - 3 = -4
            // along x and b gets +4, both of length 4.
            const Vector3 expected = Sub(before[bodyOf[e.other]], before[bodyOf[e.self]]);
            EXPECT_NEAR(Distance(e.collision.relativeVelocity, expected), 0.0f, 1e-5f);
            // Contact is found on a step boundary, not at the exact moment of touching. For the
            // 2.5 m drop the speed is about 7.0 m/s, and 3% of that is 0.21, just over one step of
            // gravity.
            EXPECT_NEAR(Length(e.collision.relativeVelocity), c.expectedSpeed,
                        0.03f * c.expectedSpeed);
            // The normal points from the other collider towards this one.
            EXPECT_GT(Dot(e.collision.normal, Sub(centreOf(e.self), centreOf(e.other))), 0.0f);
            EXPECT_EQ(e.collision.self.body, bodyOf[e.self]);
        }
    }
    EXPECT_EQ(enters, 2);  // one pair, both sides, once
    // Each case creates exactly two colliders, so the map's first two keys are the pair. Their
    // order does not matter, as both directions are checked.
    const ColliderId first = bodyOf.begin()->first;
    const ColliderId second = std::next(bodyOf.begin())->first;
    EXPECT_EQ(log.Count("CollisionEnter", first, second), 1);
    EXPECT_EQ(log.Count("CollisionEnter", second, first), 1);
    const int exits = c.bouncy ? 1 : 0;
    EXPECT_EQ(log.Count("CollisionExit", first, second), exits);
    EXPECT_EQ(log.Count("CollisionExit", second, first), exits);
    if (!c.bouncy) {
        // The longest approach, the 2.5 m drop, takes about 0.71 s or 36 of the 200 steps, which
        // leaves well over 100 steps of resting contact.
        EXPECT_GT(log.Count("CollisionStay", first, second), 100);
    }
    (void)ground;
}

constexpr Mover kNone{{0, 0, 0}, {0, 0, 0}, 0, false, false};

// In RisingPlatformMeetsBall the gap is 3 - 1 - 0.5 = 1.5 m, closed after about 0.33 s at about
// 6.2 m/s. BouncesOffGround runs without gravity, so the ball leaves at full speed and never comes
// back for a second enter.
INSTANTIATE_TEST_SUITE_P(
    Impacts, Impact,
    ::testing::Values(
        // Dropped 2.5 m: about sqrt(2 g h).
        ImpactCase{"BallOnGround",
                   true,
                   {{0, 3, 0}, {0, 0, 0}, 0.5f, false, true},
                   kNone,
                   std::sqrt(2 * 9.81f * 2.5f),
                   false},
        ImpactCase{"HeadOn",
                   false,
                   {{-2, 0, 0}, {3, 0, 0}, 0.5f, false, false},
                   {{2, 0, 0}, {-1, 0, 0}, 0.5f, false, false},
                   4.0f,
                   true},
        // Gap 1.5 m closing at 3 m/s plus gravity on the ball: 4.905 t^2 + 3 t = 1.5.
        ImpactCase{"RisingPlatformMeetsBall",
                   false,
                   {{0, 0, 0}, {0, 1, 0}, 1.0f, true, false},
                   {{0, 3, 0}, {0, -2, 0}, 0.5f, false, true},
                   3.0f + 9.81f * (-3.0f + std::sqrt(9.0f + 4 * 4.905f * 1.5f)) / 9.81f,
                   false},
        ImpactCase{"BouncesOffGround",
                   true,
                   {{0, 1.5f, 0}, {0, -4, 0}, 0.5f, false, false},
                   kNone,
                   4.0f,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

struct LayerCase {
    int ballLayer, groundLayer;
    bool ignore;
};

class LayerMatrix : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerMatrix, IgnoredLayersPassThrough) {
    const LayerCase& c = GetParam();
    PhysicsWorld world;
    EventLog log;
    world.SetListener(&log);
    if (c.ignore) world.SetLayerCollision(c.ballLayer, c.groundLayer, false);
    // Set as ball and ground but read back as ground and ball, so the setting must hold in both
    // orders.
    EXPECT_EQ(world.GetLayerCollision(c.groundLayer, c.ballLayer), !c.ignore);
    AddGround(world, 100, c.groundLayer);
    BodyDesc d;
    d.position = V(0, 1, 0);
    // The layer is given to the body alone; the sphere's description keeps its default.
    d.layer = c.ballLayer;
    const BodyId body = world.CreateBody(d);
    world.CreateCollider(Sphere(0.5f), body);
    StepN(world, 100);
    if (c.ignore) {
        // Two seconds of free fall is about 19.6 m, so -5 is a wide margin for a ball that met
        // nothing.
        EXPECT_LT(world.GetPosition(body).y, -5.0f);
        EXPECT_EQ(log.Count("CollisionEnter"), 0);
    } else {
        // At rest the centre is one radius above the ground's top face, with one enter call for
        // each side.
        EXPECT_NEAR(world.GetPosition(body).y, 0.5f, 0.02f);
        EXPECT_EQ(log.Count("CollisionEnter"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerMatrix,
                         ::testing::Values(LayerCase{0, 0, false}, LayerCase{3, 0, true},
                                           LayerCase{3, 4, false}, LayerCase{7, 7, true},
                                           LayerCase{31, 0, true}));

// Moves 0.04 m a step from x = -3 to 2.96. The half sizes 1 and 0.5 make the boxes overlap between
// -1.5 and 1.5, so the run has many overlapping steps in which a call could come.
TEST(Collision, NoCallsWithoutADynamicBody) {
    PhysicsWorld world;
    EventLog log;
    world.SetListener(&log);
    world.CreateCollider(Box(V(2, 2, 2)));
    BodyDesc d;
    d.isKinematic = true;
    d.position = V(-3, 0, 0);
    const BodyId pusher = world.CreateBody(d);
    world.CreateCollider(Box(V(1, 1, 1)), pusher);
    for (int i = 0; i < 150; ++i) {
        world.MovePose(pusher, V(-3 + 0.04f * i, 0, 0), Quaternion::identity());
        world.Step(kStep);
    }
    EXPECT_GT(world.GetPosition(pusher).x, 2.5f);  // went right through
    EXPECT_TRUE(log.entries.empty());
}

}  // namespace
}  // namespace quill::test
