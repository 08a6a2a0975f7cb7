/*
 * Keeps a physics world in step with the scene components registered here. The world is built on
 * demand, at the latest by the first registration, and freed once all four component lists are
 * empty; the layer matrix lives outside it and is copied into each new one. A fixed step has a
 * strict order: old reports are dropped, scene changes go in, the simulation advances, poses come
 * out and reports are delivered. Delivery is last because it calls game code, which can remove
 * components.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/World.h"

namespace quill {

PhysicsSystem& PhysicsSystem::Get() {
    // Never destroyed: components still alive when the program ends unregister from it.
    static PhysicsSystem* system = new PhysicsSystem();
    return *system;
}

std::array<std::uint32_t, kLayerCount> PhysicsSystem::DefaultCollisions() {
    std::array<std::uint32_t, kLayerCount> all;
    all.fill(kAllLayers);
    return all;
}

PhysicsWorld& PhysicsSystem::world() {
    if (world_) return *world_;
    PhysicsSettings settings;
    settings.gravity = Physics::gravity;
    settings.fixedDeltaTime = Time::fixedDeltaTime;
    world_ = std::make_unique<PhysicsWorld>(settings);
    world_->SetListener(&events_);
    // The new world already has this gravity, so the next Sync passes it on again only if it has
    // changed by then.
    appliedGravity_ = Physics::gravity;
    // A new world lets all pairs collide, so only the cleared bits are copied. The matrix is
    // symmetric, which is why b starts at a: layers 3 and 5 are visited once, as (3, 5).
    for (int a = 0; a < kLayerCount; ++a)
        for (int b = a; b < kLayerCount; ++b)
            if (!(collides_[a] & (1u << b))) world_->SetLayerCollision(a, b, false);
    if (!hookInstalled_) {
        hookInstalled_ = true;
        World::Get().AddHook(World::Phase::PhysicsStep, [] { PhysicsSystem::Get().FixedStep(); });
    }
    return *world_;
}

void PhysicsSystem::DropWorldIfUnused() {
    if (!bodies_.empty() || !colliders_.empty() || !wheels_.empty() || !joints_.empty()) return;
    events_.Clear();
    world_.reset();
}

// ---- settings ----

void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
        throw std::invalid_argument("layers must be within 0..31, got " + std::to_string(a) +
                                    " and " + std::to_string(b));
    // Both rows are kept in agreement so a lookup works in either order: ignoring layers 2 and 5
    // clears bit 5 of row 2 and bit 2 of row 5.
    if (collide) {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    } else {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    }
    if (world_) world_->SetLayerCollision(a, b, collide);
}

bool PhysicsSystem::GetLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
        throw std::invalid_argument("layers must be within 0..31, got " + std::to_string(a) +
                                    " and " + std::to_string(b));
    return collides_[a] & (1u << b);
}

void PhysicsSystem::ResetLayerCollisions() {
    for (int a = 0; a < kLayerCount; ++a)
        for (int b = a; b < kLayerCount; ++b)
            if (!GetLayerCollision(a, b)) SetLayerCollision(a, b, true);
}

// ---- helpers ----

Rigidbody* PhysicsSystem::BodyFor(const GameObject* go) {
    static const TypeInfo* const rigidbodyType = TypeRegistry::Of<Rigidbody>();
    for (const GameObject* g = go; g; g = g->parentObject()) {
        for (const auto& c : g->components()) {
            if (c->type() != rigidbodyType) continue;
            auto* body = static_cast<Rigidbody*>(c.get());
            // A Rigidbody without an id is passed over, and the search goes on to the parents.
            if (body->alive() && body->bodyId() != kNoId) return body;
        }
    }
    return nullptr;
}

void PhysicsSystem::RelativePose(const Transform* body, const Transform* t, Vector3& position,
                                 Quaternion& rotation) {
    Vector3 p = Vector3::zero();
    Quaternion q = Quaternion::identity();
    for (; t && t != body; t = t->parent()) {
        // For t at (1, 0, 0) under a parent at (0, 3, 0) with scale 2 and no rotation, p is first
        // (1, 0, 0), then (0, 3, 0) + (2, 0, 0) = (2, 3, 0).
        p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
        q = t->localRotation() * q;
    }
    // The loop stops short of the body, so the body's own scale is applied here. Without a body
    // the walk runs past the root and p is already in world space.
    position = body ? Vector3::Scale(body->lossyScale(), p) : p;
    rotation = q;
}

std::string PhysicsSystem::Describe(const Component* c) {
    std::string path;
    for (const GameObject* g = c->gameObject(); g; g = g->parentObject())
        path = path.empty() ? g->name : g->name + "/" + path;
    return c->typeName() + " on '" + path + "'";
}

// ---- registration ----

void PhysicsSystem::Add(Rigidbody* body) {
    world();
    bodies_.push_back(body);
}

void PhysicsSystem::Remove(Rigidbody* body) {
    std::erase(bodies_, body);
    DropWorldIfUnused();
}

void PhysicsSystem::Add(Collider* collider) {
    world();
    colliders_.push_back(collider);
}

void PhysicsSystem::Remove(Collider* collider) {
    std::erase(colliders_, collider);
    DropWorldIfUnused();
}

void PhysicsSystem::Add(WheelCollider* wheel) {
    world();
    wheels_.push_back(wheel);
}

void PhysicsSystem::Remove(WheelCollider* wheel) {
    std::erase(wheels_, wheel);
    DropWorldIfUnused();
}

void PhysicsSystem::Add(ConfigurableJoint* joint) {
    world();
    joints_.push_back(joint);
}

void PhysicsSystem::Remove(ConfigurableJoint* joint) {
    std::erase(joints_, joint);
    DropWorldIfUnused();
}

void PhysicsSystem::Detach(BodyId body) {
    BodiesChanged();
    // The world took these along with the body; only our ids are left to forget.
    for (Collider* c : colliders_)
        if (c->id_ != kNoId && c->body_ == body) c->id_ = kNoId;
    for (WheelCollider* w : wheels_)
        if (w->wheel_ != kNoId && w->wheelBody_ == body) w->wheel_ = kNoId;
    // Only joints on this body lose their id; one merely connected to it stays valid, as the world
    // then holds it in place of the lost body.
    for (ConfigurableJoint* j : joints_)
        if (j->joint_ != kNoId && j->jointBody_ == body) j->joint_ = kNoId;
}

// ---- the step ----

void PhysicsSystem::Sync() {
    if (!world_) return;
    if (!Same(Physics::gravity, appliedGravity_)) {
        appliedGravity_ = Physics::gravity;
        world_->SetGravity(Physics::gravity);
    }
    // Bodies first, so colliders see which bodies exist. Nothing here calls game code, so the
    // lists cannot change while they are walked.
    for (Rigidbody* b : bodies_)
        World::Guarded([&] { b->PushPose(); }, [&] { return Describe(b); });
    for (Collider* c : colliders_)
        World::Guarded([&] { c->Sync(bodiesEpoch_); }, [&] { return Describe(c); });
    for (WheelCollider* w : wheels_)
        World::Guarded([&] { w->SyncWheel(bodiesEpoch_); }, [&] { return Describe(w); });
    for (ConfigurableJoint* j : joints_)
        World::Guarded([&] { j->Sync(); }, [&] { return Describe(j); });
}

void PhysicsSystem::FixedStep() {
    if (!world_) return;
    events_.Clear();
    Sync();
    world_->Step(Time::fixedDeltaTime);
    WriteBack();
    // A callback may remove the last component and so free world_; nothing here may use it after
    // this call.
    events_.Deliver();
}

void PhysicsSystem::WriteBack() {
    // Parents before children, so a body under another body ends where it was simulated.
    scratch_.clear();
    for (Rigidbody* b : bodies_) {
        if (b->bodyId() == kNoId || !b->FollowsSimulation()) continue;
        int depth = 0;
        // Depth counts every Transform above the body, not only those with a Rigidbody: 0 at the
        // root, 2 for a grandchild.
        for (const Transform* t = b->transform()->parent(); t; t = t->parent()) ++depth;
        scratch_.emplace_back(depth, b);
    }
    // Mostly the same bodies at the same depths as last step: the same order then.
    if (scratch_ != listed_) {
        // A new, removed or reparented body makes the lists differ and forces a new sort. After
        // the swap scratch_ holds the old list, whose storage serves the next step.
        listed_.swap(scratch_);
        byDepth_ = listed_;
        std::stable_sort(byDepth_.begin(), byDepth_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    for (auto& [depth, b] : byDepth_) b->PullPose();
}

}  // namespace quill
