/*
 * Checks what the physics world tells its listener about trigger colliders: which pairs enter,
 * stay and exit, and when it keeps silent. The tests share one shape: a PhysicsWorld, an EventLog
 * set as its listener before the first step, a few colliders, then steps, after which the log is
 * searched by kind, self and other. A trigger pair is reported once from each side, so enters are
 * counted for both orders of the two ids. The expected entries follow from the sizes, positions
 * and speeds given in each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "EventLog.h"
#include "PhysicsTestKit.h"
#include "engine/physics/PhysicsError.h"

namespace quill::test {
namespace {

ColliderDesc TriggerBox(const Vector3& center, const Vector3& size) {
    ColliderDesc d = Box(size, center);
    d.isTrigger = true;
    return d;
}

// Holds full edge lengths, not half extents; the overlap test below halves them itself.
struct Zone {
    Vector3 center, size;
};

// A ball crosses a row of overlapping trigger boxes along x; at every step the triggers the
// calls say it is in must be the ones its shape overlaps.
class SeveralTriggers : public ::testing::TestWithParam<bool> {};

TEST_P(SeveralTriggers, EntersAndExitsMatchTheGeometry) {
    const bool kinematic = GetParam();
    const float radius = 0.3f;
    // Widened by the radius 0.3, the first three zones hold the ball for x in -1.3..1.3, 0.2..2.8
    // and 0.8..2.0, so all three hold it at once between 0.8 and 1.3. The fourth holds it in
    // 4.2..5.8, after a stretch with no zone.
    const Zone zones[] = {{V(0, 0, 0), V(2, 2, 2)},
                          {V(1.5f, 0, 0), V(2, 2, 2)},
                          {V(1.4f, 0, 0), V(0.6f, 2, 2)},
                          {V(5, 0, 0), V(1, 2, 2)},
                          {V(0, 0, 5), V(1, 1, 1)}};  // off the path
    PhysicsWorld world;
    EventLog log;
    world.SetListener(&log);
    std::vector<ColliderId> triggers;
    for (const Zone& z : zones)
        triggers.push_back(world.CreateCollider(TriggerBox(z.center, z.size)));
    BodyDesc d;
    d.position = V(-3, 0, 0);
    d.useGravity = false;
    d.isKinematic = kinematic;
    const BodyId body = world.CreateBody(d);
    const ColliderId ball = world.CreateCollider(Sphere(radius), body);
    // At 2 m/s and 0.02 s a step the dynamic ball covers the same 0.04 m per step as the kinematic
    // one. 300 steps take it from -3 to about 9, past the last zone's 5.8, so a zone once entered
    // is also left.
    if (!kinematic) world.SetVelocity(body, V(2, 0, 0));

    std::set<ColliderId> inside;  // as told by the calls
    // Index of the first log entry not yet applied to the set. It outlives the step loop, so an
    // entry counts once, in the step that produced it.
    std::size_t seen = 0;
    std::size_t most = 0;
    for (int step = 0; step < 300; ++step) {
        if (kinematic) {
            world.MovePose(body, V(-3 + 0.04f * (step + 1), 0, 0), Quaternion::identity());
        }
        // Read after the step, a dynamic ball's x would be 0.04 m further on, more than the 0.02 m
        // margin below forgives.
        const float x = world.GetPosition(body).x;  // where the step's contacts are found
        log.step = step;
        world.Step(kStep);
        for (; seen < log.entries.size(); ++seen) {
            const EventLog::Entry& e = log.entries[seen];
            // The entries told to the trigger's side name the ball as the other one and would put
            // the ball's own id into the set.
            if (e.self != ball) continue;
            if (e.kind == "TriggerEnter") {
                // The insert fails on a second enter with no exit between; the erase below returns
                // 0 for an exit that had no enter.
                EXPECT_TRUE(inside.insert(e.other).second);
            } else if (e.kind == "TriggerExit") {
                EXPECT_EQ(inside.erase(e.other), 1u);
            }
        }
        most = std::max(most, inside.size());
        for (std::size_t i = 0; i < triggers.size(); ++i) {
            const Zone& z = zones[i];
            const bool onLine = std::fabs(z.center.z) < 1e-3f;
            // Distance left before ball and box touch along x, negative when they overlap. For the
            // zone at 5, x = 4 gives 1 - 0.8 = 0.2, outside, and x = 4.5 gives 0.5 - 0.8 = -0.3,
            // inside.
            const float gap = std::fabs(x - z.center.x) - (z.size.x * 0.5f + radius);
            if (std::fabs(gap) < 0.02f) continue;  // on the edge this step
            EXPECT_EQ(inside.count(triggers[i]) == 1, onLine && gap < 0)
                << "trigger " << i << " at x " << x << " step " << step;
        }
    }
    // Shows that overlapping triggers are held side by side, rather than one replacing another.
    EXPECT_EQ(most, 3u);
    EXPECT_TRUE(inside.empty());
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        const int expected = i == 4 ? 0 : 1;
        for (const char* kind : {"TriggerEnter", "TriggerExit"}) {
            EXPECT_EQ(log.Count(kind, ball, triggers[i]), expected) << kind << " " << i;
            EXPECT_EQ(log.Count(kind, triggers[i], ball), expected) << kind << " " << i;
        }
        // Both sides hear of it in the same step.
        const auto* mine = log.First("TriggerEnter", ball, triggers[i]);
        const auto* theirs = log.First("TriggerEnter", triggers[i], ball);
        // The zone off the path has no entries to compare; for the others a missing one already
        // failed the counts above.
        if (mine && theirs) {
            EXPECT_EQ(mine->step, theirs->step);
        }
    }
    EXPECT_GT(log.Count("TriggerStay"), 0);
}

INSTANTIATE_TEST_SUITE_P(Movers, SeveralTriggers, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Kinematic" : "Dynamic"; });

enum class Removal {
    DestroyTrigger,
    DisableTrigger,
    DestroyCollider,
    DisableCollider,
    DisableBody,
    DestroyBody
};

struct RemovalCase {
    const char* name;
    Removal removal;
    // True where the collider or body is only disabled, so its id can be enabled again; after a
    // destroy there is nothing left to enable.
    bool canComeBack;
};

class NoExitOnRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(NoExitOnRemoval, PairVanishesSilently) {
    const RemovalCase& c = GetParam();
    PhysicsWorld world;
    EventLog log;
    world.SetListener(&log);
    const ColliderId trigger = world.CreateCollider(TriggerBox(V(0, 0, 0), V(4, 4, 4)));
    BodyDesc d;
    d.useGravity = false;
    const BodyId body = world.CreateBody(d);
    const ColliderId ball = world.CreateCollider(Sphere(0.5f), body);
    StepN(world, 2);
    // These are asserts because silence after the removal proves nothing unless the pair was
    // established first.
    ASSERT_EQ(log.Count("TriggerEnter", ball, trigger), 1);
    ASSERT_EQ(log.Count("TriggerEnter", trigger, ball), 1);

    switch (c.removal) {
        case Removal::DestroyTrigger:
            world.DestroyCollider(trigger);
            break;
        case Removal::DisableTrigger:
            world.SetColliderEnabled(trigger, false);
            break;
        case Removal::DestroyCollider:
            world.DestroyCollider(ball);
            break;
        case Removal::DisableCollider:
            world.SetColliderEnabled(ball, false);
            break;
        case Removal::DisableBody:
            world.SetBodyEnabled(body, false);
            break;
        case Removal::DestroyBody:
            world.DestroyBody(body);
            break;
    }
    // Taken after the removal, so this compares only the ten steps that follow. The exit count
    // covers the whole run, the removal call included.
    const std::size_t before = log.entries.size();
    StepN(world, 10);
    EXPECT_EQ(log.Count("TriggerExit"), 0);
    EXPECT_EQ(log.entries.size(), before);  // not even stays

    if (!c.canComeBack) return;
    switch (c.removal) {
        case Removal::DisableTrigger:
            world.SetColliderEnabled(trigger, true);
            break;
        case Removal::DisableCollider:
            world.SetColliderEnabled(ball, true);
            break;
        case Removal::DisableBody:
            world.SetBodyEnabled(body, true);
            break;
        default:
            break;
    }
    StepN(world, 2);
    // The returning pair counts as new: a second enter on each side, although no exit was logged
    // between the two.
    EXPECT_EQ(log.Count("TriggerEnter", ball, trigger), 2);
    EXPECT_EQ(log.Count("TriggerEnter", trigger, ball), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, NoExitOnRemoval,
    ::testing::Values(RemovalCase{"DestroyTrigger", Removal::DestroyTrigger, false},
                      RemovalCase{"DisableTrigger", Removal::DisableTrigger, true},
                      RemovalCase{"DestroyCollider", Removal::DestroyCollider, false},
                      RemovalCase{"DisableCollider", Removal::DisableCollider, true},
                      RemovalCase{"DisableBody", Removal::DisableBody, true},
                      RemovalCase{"DestroyBody", Removal::DestroyBody, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Trigger, OnABodyMeetsStaticCollidersNotItsOwnParts) {
    PhysicsWorld world;
    EventLog log;
    world.SetListener(&log);
    // The post spans z 1.3 to 2.3. The hull reaches only z 0.5 and misses it, while the field,
    // centred at 0.5 with radius 1.5, reaches 2.0 and overlaps it.
    const ColliderId post = world.CreateCollider(Box(V(1, 1, 1), V(5, 0, 1.8f)));
    BodyDesc d;
    d.position = V(0, 0, 0);
    d.useGravity = false;
    const BodyId body = world.CreateBody(d);
    const ColliderId hull = world.CreateCollider(Sphere(0.5f), body);
    ColliderDesc sensor = Sphere(1.5f, V(0, 0, 0.5f));
    sensor.isTrigger = true;
    const ColliderId field = world.CreateCollider(sensor, body);
    world.SetVelocity(body, V(5, 0, 0));
    // 100 steps at 5 m/s cover about 10 m. The field touches the post from about x = 3.2 to 6.8,
    // so both the enter and the exit fall within the run.
    StepN(world, 100);
    EXPECT_EQ(log.Count("TriggerEnter", field, post), 1);
    EXPECT_EQ(log.Count("TriggerEnter", post, field), 1);
    EXPECT_EQ(log.Count("TriggerExit", field, post), 1);
    EXPECT_EQ(log.Count("TriggerEnter", field, hull), 0);
    EXPECT_EQ(log.Count("CollisionEnter"), 0);  // the solid ball passes beside the post
    for (const EventLog::Entry& e : log.entries) EXPECT_NE(e.self, hull) << e.kind;
}

TEST(Trigger, NothingBetweenStaticThingsOrIgnoredLayers) {
    PhysicsWorld world;
    EventLog log;
    world.SetListener(&log);
    // Three colliders without a body, overlapping one another: two triggers and a solid box. The
    // ball stays near x = 10, out of their reach, so an entry here could only come from the static
    // pairs.
    world.CreateCollider(TriggerBox(V(0, 0, 0), V(2, 2, 2)));
    world.CreateCollider(TriggerBox(V(0.5f, 0, 0), V(2, 2, 2)));
    world.CreateCollider(Box(V(1, 1, 1), V(0, 0.5f, 0)));
    ColliderDesc gate = TriggerBox(V(10, 0, 0), V(2, 2, 2));
    gate.layer = 5;
    const ColliderId layered = world.CreateCollider(gate);
    world.SetLayerCollision(5, 0, false);
    BodyDesc d;
    d.position = V(10, 0, 0);
    d.useGravity = false;
    const BodyId body = world.CreateBody(d);
    const ColliderId ball = world.CreateCollider(Sphere(0.5f), body);
    StepN(world, 10);
    EXPECT_TRUE(log.entries.empty());
    // Nothing has moved; allowing the layers again is enough for the overlap to be found and
    // reported as an enter.
    world.SetLayerCollision(5, 0, true);
    StepN(world, 2);
    EXPECT_EQ(log.Count("TriggerEnter", ball, layered), 1);
    EXPECT_EQ(log.Count("TriggerEnter", layered, ball), 1);
}

// Callbacks may destroy what they are told about; what is gone hears nothing more, and the
// world refuses to be stepped from inside its own callback.
class Destroyer : public EventLog {
public:
    // Not owned. It must be set before the first step, because the callback dereferences it.
    PhysicsWorld* world = nullptr;
    BodyId victim = kNoId;
    bool stepRefused = false;
    void OnTriggerEnter(const TriggerEvent& e) override {
        EventLog::OnTriggerEnter(e);
        // Only the call made to the trigger's side has the victim as the other one. The IsBody
        // check keeps a later call from destroying the same body twice.
        if (e.other.body == victim && world->IsBody(victim)) world->DestroyBody(victim);
        // Tried on each enter, also after the destroy, while the outer Step is still running. Only
        // PhysicsError is caught, so an exception of another type would not count as a refusal.
        try {
            world->Step(kStep);
        } catch (const PhysicsError&) {
            stepRefused = true;
        }
    }
};

TEST(Trigger, CallbacksMayDestroyButNotStep) {
    PhysicsWorld world;
    Destroyer log;
    log.world = &world;
    world.SetListener(&log);
    const ColliderId trigger = world.CreateCollider(TriggerBox(V(0, 0, 0), V(4, 4, 4)));
    BodyDesc d;
    d.useGravity = false;
    const BodyId doomed = world.CreateBody(d);
    const ColliderId doomedBall = world.CreateCollider(Sphere(0.5f), doomed);
    d.position = V(1, 0, 0);
    const BodyId other = world.CreateBody(d);
    const ColliderId otherBall = world.CreateCollider(Sphere(0.5f), other);
    // Set before the first step, since the enters arrive while stepping and are not repeated while
    // the pair lasts.
    log.victim = doomed;
    StepN(world, 3);
    EXPECT_TRUE(log.stepRefused);
    EXPECT_FALSE(world.IsBody(doomed));
    // The trigger's call about the doomed ball came first and destroyed it: its own side of the
    // pair was never called, and nothing after mentions it.
    EXPECT_EQ(log.Count("TriggerEnter", trigger, doomedBall), 1);
    EXPECT_EQ(log.Count("TriggerEnter", doomedBall, trigger), 0);
    for (const EventLog::Entry& e : log.entries) {
        if (e.kind != "TriggerEnter") {
            EXPECT_NE(e.other, doomedBall) << e.kind;
            EXPECT_NE(e.self, doomedBall) << e.kind;
        }
    }
    // The second ball's pair still gets both of its calls, so destroying a body in the middle of a
    // callback costs the others nothing.
    EXPECT_EQ(log.Count("TriggerEnter", trigger, otherBall), 1);
    EXPECT_EQ(log.Count("TriggerEnter", otherBall, trigger), 1);
    EXPECT_EQ(log.Count("TriggerExit"), 0);
}

TEST(Trigger, NoStaysWhileTheBodySleeps) {
    PhysicsWorld world;
    EventLog log;
    world.SetListener(&log);
    AddGround(world);
    const ColliderId zone = world.CreateCollider(TriggerBox(V(0, 1, 0), V(4, 2, 4)));
    BodyDesc d;
    d.position = V(0, 0.5f, 0);
    const BodyId crate = world.CreateBody(d);
    const ColliderId box = world.CreateCollider(Box(V(1, 1, 1)), crate);
    int steps = 0;
    // The cap of 500 steps ends the loop if the crate never sleeps; the assert after it then stops
    // the test.
    while (!world.IsSleeping(crate) && steps < 500) {
        world.Step(kStep);
        ++steps;
    }
    ASSERT_TRUE(world.IsSleeping(crate));
    // Baseline taken once asleep. It must be above zero, or the unchanged count after 20 more
    // steps would also hold for a world that sends no stays.
    const int stays = log.Count("TriggerStay", zone, box);
    EXPECT_GT(stays, 0);
    StepN(world, 20);
    EXPECT_EQ(log.Count("TriggerStay", zone, box), stays);
    EXPECT_EQ(log.Count("TriggerExit"), 0);  // asleep is still inside
    world.WakeUp(crate);
    StepN(world, 1);
    EXPECT_GT(log.Count("TriggerStay", zone, box), stays);
}

}  // namespace
}  // namespace quill::test
