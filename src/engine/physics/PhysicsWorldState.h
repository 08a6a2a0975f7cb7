#pragma once

// The physics world's private state, shared by the files that implement PhysicsWorld (one
// concern each). Not part of the physics layer's public surface.

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/JointRecord.h"
#include "engine/physics/PhysicsError.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/SlotMap.h"
#include "engine/physics/WheelRecord.h"
#include "engine/physics/WheelSolver.h"

namespace quill {
namespace physics_world {

constexpr float kPi = 3.14159265358979f;
// A solid pair starts touching within Bullet's usual contact offset; a trigger pair only when
// the shapes really overlap, and it stays in until they are this far apart.
constexpr float kCollisionEnterDistance = 0.01f;

inline btTransform Offset(const btVector3& v) {
    return btTransform(btQuaternion::getIdentity(), v);
}

inline std::string Quote(const char* call, const char* what, std::uint32_t id) {
    return std::string("PhysicsWorld::") + call + ": " + what + " " + std::to_string(id) +
           " does not exist";
}

inline void RequireFinite(const Vector3& v, const char* call, const char* field) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        throw PhysicsError(std::string("PhysicsWorld::") + call + ": " + field + " must be finite");
    }
}

inline void RequireLayer(int layer, const char* call) {
    if (layer < 0 || layer >= kLayerCount) {
        throw PhysicsError(std::string("PhysicsWorld::") + call + ": layer " +
                           std::to_string(layer) + " is outside 0..31");
    }
}

struct ContactDetail {
    btVector3 point;
    btVector3 normal;  // towards the lower collider id
};

enum class EventKind : std::uint8_t {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit
};

struct PendingEvent {
    EventKind kind;
    ColliderId low, high;
    btVector3 point, normal;  // normal towards low
    btVector3 relativeToLow;  // high's velocity minus low's
};

// Bullet recomputes the bounds of every object each step, static colliders included, though
// theirs never change on their own (SetColliderPose updates them when it moves one); skipping
// them changes nothing but the work.
class StepWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (o->isStaticObject() &&
                o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT)
                continue;
            if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
        }
    }
};

}  // namespace physics_world

using physics_world::ContactDetail;
using physics_world::EventKind;
using physics_world::Offset;
using physics_world::PendingEvent;
using physics_world::Quote;
using physics_world::RequireFinite;
using physics_world::RequireLayer;

struct PhysicsWorld::State {
    PhysicsSettings settings;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<physics_world::StepWorld> world;
    btGhostPairCallback ghostPairs;
    CollisionFilter filter;
    std::unique_ptr<btEmptyShape> emptyShape = std::make_unique<btEmptyShape>();

    SlotMap<BodyRecord> bodies;
    SlotMap<ColliderRecord> colliders;
    SlotMap<JointRecord> joints;
    SlotMap<WheelRecord> wheels;
    std::vector<ColliderRecord*> ghosts;  // triggers in the world

    ContactTracker triggerPairs{0.0f};
    ContactTracker collisionPairs{physics_world::kCollisionEnterDistance};
    WheelSolver wheelSolver;
    PhysicsListener* listener = nullptr;
    bool busy = false;  // inside Step, including its callbacks
    std::uint64_t steps = 0;
    std::uint64_t poseVersions = 0;  // last one handed out by PoseVersion

    std::vector<ContactTracker::Candidate> candidates;
    std::vector<ContactDetail> details;
    std::vector<PendingEvent> events;
    btManifoldArray manifolds;

    explicit State(const PhysicsSettings& s) : settings(s) {
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<physics_world::StepWorld>(dispatcher.get(), broadphase.get(),
                                                           solver.get(), config.get());
        world->setGravity(ToBt(s.gravity));
        world->getSolverInfo().m_numIterations = std::max(1, s.solverIterations);
        broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    ~State() {
        joints.ForEach([&](JointId, JointRecord& j) {
            if (j.inWorld) world->removeConstraint(j.constraint.get());
        });
        colliders.ForEach([&](ColliderId, ColliderRecord& c) {
            if (c.inWorld) world->removeCollisionObject(c.object.get());
        });
        bodies.ForEach([&](BodyId, BodyRecord& b) {
            if (b.inWorld) world->removeRigidBody(b.rb.get());
        });
        world.reset();
    }

    // Objects whose bounds stop changing (static colliders, sleeping bodies) move to the
    // broadphase's fixed tree as they settle, each inserted next to whatever it lands nearest;
    // behind a large ground box that makes a chain (19 levels for 39 boxes) that every ray
    // walks down. Rebuilt whole, top-down (O(n log n)), after a step in which some settled.
    void BalanceFixedTree() {
        if (broadphase->m_fixedleft == 0) return;
        broadphase->m_sets[1].optimizeTopDown(kFixedTreeBottomUp);
        broadphase->m_fixedleft = 0;  // nothing left for Bullet's incremental passes
    }
    static constexpr int kFixedTreeBottomUp = 4;  // Bullet's bottom-up part is cubic

    // --- look-ups

    BodyRecord& Body(BodyId id, const char* call) const {
        BodyRecord* b = bodies.Get(id);
        if (!b) throw PhysicsError(Quote(call, "body", id));
        return *b;
    }
    ColliderRecord& Collider(ColliderId id, const char* call) const {
        ColliderRecord* c = colliders.Get(id);
        if (!c) throw PhysicsError(Quote(call, "collider", id));
        return *c;
    }
    JointRecord& Joint(JointId id, const char* call) const {
        JointRecord* j = joints.Get(id);
        if (!j) throw PhysicsError(Quote(call, "joint", id));
        return *j;
    }
    WheelRecord& Wheel(WheelId id, const char* call) const {
        WheelRecord* w = wheels.Get(id);
        if (!w) throw PhysicsError(Quote(call, "wheel", id));
        return *w;
    }

    static btTransform ObjectPose(const BodyRecord& b) {
        return b.rb->getWorldTransform() * Offset(-b.com);
    }
    static btTransform ObjectPoseOf(const BodyRecord* b) {
        return b ? ObjectPose(*b) : btTransform::getIdentity();
    }
    static btTransform ComOffset(const BodyRecord* b) {
        return b ? Offset(-b->com) : btTransform::getIdentity();
    }

    // --- bodies

    void AddBodyToWorld(BodyRecord& b);
    void RemoveBodyFromWorld(BodyRecord& b);
    bool NeverSleeps(const BodyRecord& b) const;

    // Flags, gravity, damping, freezes and sleep from the body's settings.
    void ApplyBodySettings(BodyRecord& b);
    void ApplyMass(BodyRecord& b, const std::vector<ShapeBuilder::Part>& parts);
    std::vector<ShapeBuilder::Part> Parts(const BodyRecord& b) const;

    // A teleport: no interpolation across it, no velocity derived from it.
    void SetComTransform(BodyRecord& b, const btTransform& t);

    // After the solids, the mass or the centre of mass changed: new shape, inertia and joint
    // frames, the owner's pose unchanged.
    void RebuildBody(BodyRecord& b);
    void SyncTrigger(ColliderRecord& c);
    void SetBodyPresence(BodyRecord& b, bool present);

    // Re-enters the body and its triggers so the broadphase sees new groups and masks.
    void RefreshBodyFilters(BodyRecord& b);
    void TouchBody(BodyRecord& b);

    // --- colliders

    void AddColliderObject(ColliderRecord& c);
    void RemoveColliderObject(ColliderRecord& c);
    void Forget(const ColliderRecord& c);
    bool IsLive(ColliderId id) const;
    ColliderRef Ref(ColliderId id) const;
    btVector3 ColliderVelocity(ColliderId id, bool beforeStep) const;

    // --- joints

    void ComputeConnectedFrame(JointRecord& j);
    void BuildConstraint(JointRecord& j);
    void RefreshJointFrames(JointRecord& j);
    bool JointBelongsInWorld(const JointRecord& j) const;
    void UpdateJointPresence(JointRecord& j);

    // `keepWorldFrame`: the old connected body is going away; hold the joint where its
    // connected frame is now instead of re-placing it.
    void Connect(JointRecord& j, BodyRecord* connected, bool keepWorldFrame = false);
    void DestroyJoint(JointRecord& j);

    // --- step

    void CollectTriggers();
    void CollectCollisions();

    // Stay calls are for pairs where something is moving: not between sleeping bodies.
    bool AnyAwake(std::uint64_t key) const;
    void Queue(EventKind kind, std::uint64_t key, const ContactDetail* detail = nullptr,
               bool beforeStep = false);
    void Dispatch();
};

}  // namespace quill
