/*
 * Advances the Bullet simulation one step at a time and applies the world-wide settings, gravity
 * and the layer matrix. Step prepares the bodies in the world, lets Bullet move them, then gathers
 * the contacts and dispatches them while the busy flag is still up, so a callback cannot start
 * another step. A changed setting is also carried over to the objects that already exist.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldState.h"

namespace quill {

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : s_(std::make_unique<State>(settings)) {}

// Defaulted here because unique_ptr needs the complete State to delete it, and the header only
// declares it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    State& s = *s_;
    if (s.busy) throw PhysicsError("PhysicsWorld::Step: called from inside a physics callback");
    // Written as a negated test so that NaN fails it too.
    if (!(dt > 0) || !std::isfinite(dt)) {
        throw PhysicsError("PhysicsWorld::Step: dt must be > 0, got " + std::to_string(dt));
    }
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(s.busy);

    WheelSolver::Context ctx;
    ctx.world = s.world.get();
    ctx.gravity = s.world->getGravity();
    ctx.dt = dt;
    ctx.iterations = std::max(1, s.settings.wheelIterations);
    s.bodies.ForEach([&](BodyId, BodyRecord& b) {
        if (!b.inWorld) return;
        b.preStepVelocity = b.rb->getLinearVelocity();
        // Bullet's interpolation transform is where the body was after the last step (for a
        // kinematic body, before the move it was given since).
        if (b.desc.interpolate) b.previous = b.rb->getInterpolationWorldTransform();
        for (ColliderRecord* t : b.triggers) {
            // Bullet does not move these separate objects with the body, so each is placed from
            // the body's pose before the step.
            if (t->inWorld) t->object->setWorldTransform(State::ObjectPose(b) * t->local);
        }
        if (!b.wheels.empty() && !b.desc.isKinematic) {
            ctx.rayMask = s.filter.Mask(b.desc.layer);
            s.wheelSolver.Step(b, ctx);
        }
    });

    // With zero substeps Bullet advances once by exactly dt and keeps no time accumulator of its
    // own.
    s.world->stepSimulation(dt, 0, dt);
    s.BalanceFixedTree();
    ++s.steps;

    s.events.clear();
    s.CollectTriggers();
    s.CollectCollisions();
    s.Dispatch();
}

void PhysicsWorld::SetListener(PhysicsListener* listener) {
    s_->listener = listener;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    RequireFinite(gravity, "SetGravity", "gravity");
    s_->world->setGravity(ToBt(gravity));
    // Bullet's setGravity also overwrites the gravity of active bodies, so each body's own
    // settings must be applied after it.
    s_->bodies.ForEach([&](BodyId, BodyRecord& b) {
        s_->ApplyBodySettings(b);
        s_->TouchBody(b);
    });
}

Vector3 PhysicsWorld::Gravity() const {
    return FromBt(s_->world->getGravity());
}

std::uint64_t PhysicsWorld::StepCount() const {
    return s_->steps;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    RequireLayer(a, "SetLayerCollision");
    RequireLayer(b, "SetLayerCollision");
    State& s = *s_;
    if (s.filter.Collides(a, b) == collide) return;
    s.filter.SetCollision(a, b, collide);
    auto touched = [&](int layer) { return layer == a || layer == b; };
    s.bodies.ForEach([&](BodyId, BodyRecord& r) {
        if (r.inWorld && touched(r.desc.layer)) s.RefreshBodyFilters(r);
    });
    s.colliders.ForEach([&](ColliderId, ColliderRecord& c) {
        if (c.inWorld && touched(c.layer)) {
            // Bullet takes an object's collision filter when it is added, so a new mask needs a
            // removal and a fresh add.
            s.RemoveColliderObject(c);
            s.AddColliderObject(c);
        }
    });
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    RequireLayer(a, "GetLayerCollision");
    RequireLayer(b, "GetLayerCollision");
    return s_->filter.Collides(a, b);
}

}  // namespace quill
