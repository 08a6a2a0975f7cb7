/*
 * Wraps a Bullet dynamics world behind integer ids: a call looks up its record, changes the
 * record's desc and brings the Bullet object in line. Step() runs the wheel solver, steps Bullet
 * once and turns contacts into enter, stay and exit events for the listener. Bullet places a body
 * at its centre of mass while callers use the owner's pose, so com is applied on the way in and
 * out. Solids on a body are merged into its shape; triggers and static colliders are separate
 * objects. Bullet takes group and mask when an object is added, so changing them means re-entering
 * it.
 */
#include "engine/physics/PhysicsWorld.h"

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
#include <string>

#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderLookup.h"
#include "engine/physics/ColliderRecord.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/JointRecord.h"
#include "engine/physics/PhysicsError.h"
#include "engine/physics/RayFilter.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/SlotMap.h"
#include "engine/physics/WheelRecord.h"
#include "engine/physics/WheelSolver.h"

namespace quill {
namespace {

constexpr float kDegToRad = 0.01745329252f;
constexpr float kPi = 3.14159265358979f;
// A solid pair starts touching within Bullet's usual contact offset; a trigger pair only when
// the shapes really overlap, and it stays in until they are this far apart.
constexpr float kCollisionEnterDistance = 0.01f;
constexpr float kTriggerStayDistance = 0.01f;
// Longer rays, infinite ones included, are cut to this length, since Bullet needs a finite end
// point and the hit fraction is scaled by it.
constexpr float kMaxRayLength = 1e5f;

btTransform Offset(const btVector3& v) {
    return btTransform(btQuaternion::getIdentity(), v);
}

// Compared exactly: a nearly identical transform counts as different, which only costs
// RebuildBody() a compound with one child.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin() == btVector3(0, 0, 0) && t.getBasis() == btMatrix3x3::getIdentity();
}

// Drag d scales velocity by 1 / (1 + d * dt) per step; Bullet damps by (1 - b)^dt.
float DragToDamping(float drag, float dt) {
    // With drag 1 and dt 0.02, 1.02 to the power of -50 is about 0.372, so the result is about
    // 0.628; Bullet's 0.372^0.02 then gives 0.98, which is 1 / 1.02. No drag, or a negative one,
    // means no damping.
    if (drag <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

std::string Quote(const char* call, const char* what, std::uint32_t id) {
    return std::string("PhysicsWorld::") + call + ": " + what + " " + std::to_string(id) +
           " does not exist";
}

void RequireFinite(const Vector3& v, const char* call, const char* field) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        throw PhysicsError(std::string("PhysicsWorld::") + call + ": " + field + " must be finite");
    }
}

void RequireLayer(int layer, const char* call) {
    if (layer < 0 || layer >= kLayerCount) {
        throw PhysicsError(std::string("PhysicsWorld::") + call + ": layer " +
                           std::to_string(layer) + " is outside 0..31");
    }
}

void ValidateBody(const BodyDesc& d, const char* call) {
    const std::string where = std::string("PhysicsWorld::") + call + ": BodyDesc.";
    // The tests are written as !(x > 0) rather than x <= 0 because comparisons with NaN are false,
    // so NaN is rejected as well. An infinite mass is refused separately.
    if (!(d.mass > 0) || !std::isfinite(d.mass)) throw PhysicsError(where + "mass must be > 0");
    if (!(d.drag >= 0)) throw PhysicsError(where + "drag must be >= 0");
    if (!(d.angularDrag >= 0)) throw PhysicsError(where + "angularDrag must be >= 0");
    RequireFinite(d.position, call, "BodyDesc.position");
    RequireFinite(d.centerOfMass, call, "BodyDesc.centerOfMass");
    RequireLayer(d.layer, call);
}

void ValidateWheel(const WheelDesc& d, const char* call) {
    const std::string where = std::string("PhysicsWorld::") + call + ": WheelDesc.";
    if (!(d.radius > 0)) throw PhysicsError(where + "radius must be > 0");
    if (!(d.mass > 0)) throw PhysicsError(where + "mass must be > 0");
    if (!(d.suspensionDistance >= 0)) throw PhysicsError(where + "suspensionDistance must be >= 0");
    if (!(d.spring >= 0)) throw PhysicsError(where + "spring must be >= 0");
    if (!(d.damper >= 0)) throw PhysicsError(where + "damper must be >= 0");
    if (!(d.targetPosition >= 0 && d.targetPosition <= 1)) {
        throw PhysicsError(where + "targetPosition must be within 0..1");
    }
    if (!(d.brakeTorque >= 0)) throw PhysicsError(where + "brakeTorque must be >= 0");
    if (!(d.wheelDampingRate >= 0)) throw PhysicsError(where + "wheelDampingRate must be >= 0");
    if (!std::isfinite(d.motorTorque) || !std::isfinite(d.steerAngle)) {
        throw PhysicsError(where + "motorTorque and steerAngle must be finite");
    }
    RequireFinite(d.position, call, "WheelDesc.position");
}

// Builds right-handed axes from two hints: x is axis, y is secondaryAxis with its part along x
// taken away, z is their cross product. Axis (0,0,1) with secondary (0,1,0) gives z = (-1,0,0).
// The matrix is filled row by row, so x, y and z end up as its columns.
btMatrix3x3 JointBasis(const JointDesc& d) {
    btVector3 x = ToBt(d.axis);
    // A zero axis cannot be normalised, so X stands in for it.
    if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 y = ToBt(d.secondaryAxis);
    y -= x * x.dot(y);
    // secondaryAxis was zero or parallel to x. World Y takes its place, unless x lies within about
    // 26 degrees of the Y line, where too little of Y would be left and Z is used.
    if (y.length2() < 1e-12f) {
        y = std::fabs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
        y -= x * x.dot(y);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// How much an angular axis may turn, in radians; the least free one goes in the middle of the
// Euler order, where Bullet's six-dof joint keeps its angle within a quarter turn.
float AngularRange(JointMotion motion, float lo, float hi) {
    // Free counts as 100 radians, well above the 6.3 of a full turn, so a free axis becomes the
    // middle one only when no other is tighter.
    if (motion == JointMotion::Locked) return 0;
    if (motion == JointMotion::Free) return 100;
    return std::fabs(hi - lo);
}

struct ContactDetail {
    btVector3 point;
    btVector3 normal;  // towards the lower collider id
};

// The order matters: Dispatch() treats everything up to TriggerExit as a trigger event.
enum class EventKind : std::uint8_t {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit
};

// A report stored once per pair, seen from the lower id. Dispatch() makes the two sides from it by
// swapping the ids and flipping the signs of normal and velocity.
struct PendingEvent {
    EventKind kind;
    ColliderId low, high;
    btVector3 point, normal;  // normal towards low
    btVector3 relativeToLow;  // high's velocity minus low's
};

}  // namespace

// The Bullet objects, the records and the step's scratch lists. Records refer to each other by raw
// pointer, so code that removes one must first take it out of the lists of those that remain.
struct PhysicsWorld::State {
    PhysicsSettings settings;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btGhostPairCallback ghostPairs;
    CollisionFilter filter;
    // Stands in as the shape of a body without enabled solids, since Bullet needs a shape on an
    // object in the world.
    std::unique_ptr<btEmptyShape> emptyShape = std::make_unique<btEmptyShape>();

    SlotMap<BodyRecord> bodies;
    SlotMap<ColliderRecord> colliders;
    SlotMap<JointRecord> joints;
    SlotMap<WheelRecord> wheels;
    std::vector<ColliderRecord*> ghosts;  // triggers in the world

    ContactTracker triggerPairs{0.0f};
    ContactTracker collisionPairs{kCollisionEnterDistance};
    WheelSolver wheelSolver;
    PhysicsListener* listener = nullptr;
    // Step() refuses to start while this is set: a nested step would clear `events` under the loop
    // in Dispatch().
    bool busy = false;  // inside Step, including its callbacks
    std::uint64_t steps = 0;

    std::vector<ContactTracker::Candidate> candidates;
    std::vector<ContactDetail> details;
    std::vector<PendingEvent> events;
    btManifoldArray manifolds;

    explicit State(const PhysicsSettings& s) : settings(s) {
        // The world holds plain pointers to the parts built before it, so they are created first
        // and must outlive it.
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                          solver.get(), config.get());
        world->setGravity(ToBt(s.gravity));
        world->getSolverInfo().m_numIterations = std::max(1, s.solverIterations);
        // btGhostObject learns of its overlaps through this callback; without it CollectTriggers()
        // would see empty lists.
        broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    ~State() {
        // Members are destroyed in reverse order of declaration, so the records would go before
        // the world that points at them. Their Bullet objects are taken out by hand instead,
        // constraints first because removing one still touches its two bodies.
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

    // --- look-ups

    BodyRecord& Body(BodyId id, const char* call) const {
        // The look-ups throw on a stale id, so callers work with a reference that exists; `call`
        // names the public method in the message. They are const yet give mutable records.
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
        // World pose of the owner: Bullet's transform sits at the centre of mass, and stepping
        // back by com along the body's axes gives the pose callers set. With com (0,-0.5,0) and an
        // unturned Bullet transform at (0,4.5,0), the result is (0,5,0).
        return b.rb->getWorldTransform() * Offset(-b.com);
    }
    // With no body the frame is the world itself, which is how a joint tied to nothing is anchored
    // in world space.
    static btTransform ObjectPoseOf(const BodyRecord* b) {
        return b ? ObjectPose(*b) : btTransform::getIdentity();
    }
    // Shifts a frame given in owner space to the centre-of-mass space Bullet's constraints expect.
    static btTransform ComOffset(const BodyRecord* b) {
        return b ? Offset(-b->com) : btTransform::getIdentity();
    }

    // --- bodies

    void AddBodyToWorld(BodyRecord& b) {
        // A body without enabled solids gets group 0 and mask 0, so it belongs to no layer while
        // it still moves and can carry joints and triggers. With solids on layer 3 the group is 8.
        const bool solid = !b.solids.empty();
        const int group = solid ? int(1u << b.desc.layer) : 0;
        const int mask = solid ? int(filter.Mask(b.desc.layer)) : 0;
        world->addRigidBody(b.rb.get(), group, mask);
        b.inWorld = true;
    }

    void RemoveBodyFromWorld(BodyRecord& b) {
        if (!b.inWorld) return;
        world->removeRigidBody(b.rb.get());
        b.inWorld = false;
    }

    bool NeverSleeps(const BodyRecord& b) const {
        // Kinematic bodies must stay active for Bullet to derive their velocity. Wheels count too,
        // which is why adding or removing one calls ApplyBodySettings().
        return b.desc.isKinematic || b.desc.neverSleep || !b.wheels.empty();
    }

    // Flags, gravity, damping, freezes and sleep from the body's settings.
    void ApplyBodySettings(BodyRecord& b) {
        // Works everything out from desc, so a setter may change one field and call this; repeated
        // calls give the same result. The mass is not touched, see ApplyMass().
        btRigidBody& rb = *b.rb;
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.desc.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        if (b.desc.useGravity && !b.desc.isKinematic) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(world->getGravity());
        } else {
            // Zeroing the gravity alone would not last: Bullet gives a dynamic body the world's
            // gravity when it is added, unless this flag is set.
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        const float dt = settings.fixedDeltaTime;
        // Damping depends on the step length; settings.fixedDeltaTime is used here, so the drag
        // comes out right when Step() is given that same dt.
        rb.setDamping(DragToDamping(b.desc.drag, dt), DragToDamping(b.desc.angularDrag, dt));
        const std::uint8_t c = b.desc.constraints;
        rb.setLinearFactor(btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                                     c & kFreezePositionZ ? 0 : 1));
        rb.setAngularFactor(btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                      c & kFreezeRotationZ ? 0 : 1));
        // Bullet's gyroscopic term ignores the angular factor; a frozen axis would still turn.
        if (c & kFreezeRotation) {
            rb.setFlags(rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        } else {
            rb.setFlags(rb.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        }
        if (NeverSleeps(b)) {
            // Forced, because setActivationState() leaves a body in DISABLE_DEACTIVATION
            // unchanged. For the same reason the state is lifted explicitly once nothing keeps the
            // body awake.
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else if (rb.getActivationState() == DISABLE_DEACTIVATION) {
            rb.forceActivationState(ACTIVE_TAG);
        }
        // Filters read these flags through the user pointer, so they must follow isKinematic. A
        // trigger is not marked dynamic, even on a dynamic body.
        b.tag.flags = ObjectTag::kHasBody | (b.desc.isKinematic ? 0 : ObjectTag::kDynamic);
        for (ColliderRecord* t : b.triggers)
            t->tag.flags = ObjectTag::kTrigger | ObjectTag::kHasBody;
    }

    void ApplyMass(BodyRecord& b, const std::vector<ShapeBuilder::Part>& parts) {
        // Stored for a kinematic body too, whose Bullet inertia is zero, so GetInertiaTensor() can
        // still answer.
        b.inertia = ShapeBuilder::Inertia(parts, b.desc.mass, b.com);
        if (b.desc.isKinematic) {
            b.rb->setMassProps(0, btVector3(0, 0, 0));
            // setMassProps marks massless bodies static; kinematic ones must stay in the list
            // of moving bodies so Bullet derives their velocity from their moves.
            b.rb->setCollisionFlags(
                (b.rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            b.rb->setMassProps(b.desc.mass, b.inertia);
        }
        b.rb->updateInertiaTensor();
    }

    std::vector<ShapeBuilder::Part> Parts(const BodyRecord& b) const {
        std::vector<ShapeBuilder::Part> parts;
        parts.reserve(b.solids.size());
        for (const ColliderRecord* c : b.solids) {
            parts.push_back({c->shape.get(), c->local, ShapeBuilder::Volume(c->desc)});
        }
        return parts;
    }

    // A teleport: no interpolation across it, no velocity derived from it.
    void SetComTransform(BodyRecord& b, const btTransform& t) {
        // Both transforms are set alike: Bullet works out a kinematic body's velocity from their
        // difference, and GetInterpolatedPose() blends from previous.
        b.rb->setWorldTransform(t);
        b.rb->setInterpolationWorldTransform(t);
        b.rb->updateInertiaTensor();
        b.previous = t;
    }

    // After the solids, the mass or the centre of mass changed: new shape, inertia and joint
    // frames, the owner's pose unchanged.
    void RebuildBody(BodyRecord& b) {
        // Taken with the old com, before it is replaced; the new centre of mass is placed from it
        // further down.
        const btTransform pose = ObjectPose(b);
        // GetPosition() returns the caller's exact values while the Bullet transform equals
        // givenTransform. The rebuild moves that transform with the new com, so a match found here
        // is carried over at the end.
        const bool keepGiven = b.rb->getWorldTransform() == b.givenTransform;
        const bool wasIn = b.inWorld;
        // Out of the world while the shape changes, so Bullet drops the cached contacts and pairs
        // that refer to the old shape.
        RemoveBodyFromWorld(b);

        b.solids.clear();
        for (ColliderRecord* c : b.attached) {
            if (!c->desc.isTrigger && c->desc.enabled) b.solids.push_back(c);
        }
        const std::vector<ShapeBuilder::Part> parts = Parts(b);
        b.com = b.desc.autoCenterOfMass ? ShapeBuilder::Centroid(parts) : ToBt(b.desc.centerOfMass);

        std::unique_ptr<btCompoundShape> compound;
        btCollisionShape* shape = emptyShape.get();
        // One solid that sits exactly on the centre of mass, unturned, can serve as the body's
        // shape directly; other arrangements need a compound to hold the offsets.
        if (b.solids.size() == 1 && IsIdentity(Offset(-b.com) * b.solids[0]->local)) {
            shape = b.solids[0]->shape.get();
        } else if (!b.solids.empty()) {
            // The first argument turns on Bullet's tree over the children, used from nine solids
            // on. Children go in the order of b.solids, so child i is solids[i].
            compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, int(b.solids.size()));
            for (ColliderRecord* c : b.solids) {
                compound->addChildShape(Offset(-b.com) * c->local, c->shape.get());
            }
            shape = compound.get();
        }
        // The new shape is set before the old compound is freed by the move, so the body does not
        // point at freed memory in between.
        b.rb->setCollisionShape(shape);
        b.compound = std::move(compound);
        if (!b.solids.empty()) {
            // A Bullet body has one friction and one restitution, so the first solid decides for
            // the whole body.
            b.rb->setFriction(b.solids[0]->desc.friction);
            b.rb->setRestitution(b.solids[0]->desc.bounciness);
        }
        ApplyMass(b, parts);
        const btTransform com = pose * Offset(b.com);
        b.rb->setWorldTransform(com);
        b.rb->setInterpolationWorldTransform(com);
        b.rb->updateInertiaTensor();
        b.previous = com;
        if (keepGiven) b.givenTransform = com;
        b.sprungMassesDirty = true;
        if (wasIn) AddBodyToWorld(b);
        // Bullet's joint frames are measured from the centre of mass, which may just have moved.
        for (JointRecord* j : b.joints) RefreshJointFrames(*j);
    }

    void SyncTrigger(ColliderRecord& c) {
        // Triggers are separate objects and do not follow the body by themselves: this places them
        // when the body or the collider is moved by hand, and Step() does the same before
        // simulating.
        if (!c.body) return;
        c.object->setWorldTransform(ObjectPose(*c.body) * c.local);
        if (c.inWorld) world->updateSingleAabb(c.object.get());
    }

    void SetBodyPresence(BodyRecord& b, bool present) {
        // desc.enabled must already hold the new state, because UpdateJointPresence() at the end
        // reads it. Going out, the pairs are forgotten first, so no exit events follow.
        if (present) {
            AddBodyToWorld(b);
            for (ColliderRecord* t : b.triggers) {
                if (t->desc.enabled) {
                    SyncTrigger(*t);
                    AddColliderObject(*t);
                }
            }
        } else {
            for (ColliderRecord* c : b.attached) Forget(*c);
            for (ColliderRecord* t : b.triggers) RemoveColliderObject(*t);
            RemoveBodyFromWorld(b);
        }
        for (JointRecord* j : b.joints) UpdateJointPresence(*j);
    }

    // Re-enters the body and its triggers so the broadphase sees new groups and masks.
    void RefreshBodyFilters(BodyRecord& b) {
        if (!b.desc.enabled) return;
        RemoveBodyFromWorld(b);
        AddBodyToWorld(b);
        for (ColliderRecord* t : b.triggers) {
            // A negative desc.layer means the trigger takes the body's layer.
            if (t->desc.layer < 0) t->layer = b.desc.layer;
            if (t->inWorld) {
                RemoveColliderObject(*t);
                AddColliderObject(*t);
            }
        }
    }

    void TouchBody(BodyRecord& b) {
        if (!b.desc.isKinematic) b.rb->activate(true);
    }

    // --- colliders

    void AddColliderObject(ColliderRecord& c) {
        // Solids on a body have no object of their own; they are in the world through the body's
        // shape.
        if (c.inWorld || !c.object) return;
        world->addCollisionObject(c.object.get(), int(1u << c.layer), int(filter.Mask(c.layer)));
        c.inWorld = true;
        if (c.desc.isTrigger) {
            c.ghostSlot = ghosts.size();
            ghosts.push_back(&c);
        }
    }

    void RemoveColliderObject(ColliderRecord& c) {
        if (!c.inWorld) return;
        world->removeCollisionObject(c.object.get());
        c.inWorld = false;
        if (c.desc.isTrigger) {
            // Swap and pop: with ghosts A, B, C, removing A moves C to slot 0 and shortens the
            // list. The moved record's ghostSlot must be updated too, or its own removal would hit
            // the wrong entry.
            ghosts[c.ghostSlot] = ghosts.back();
            ghosts[c.ghostSlot]->ghostSlot = c.ghostSlot;
            ghosts.pop_back();
        }
    }

    void Forget(const ColliderRecord& c) {
        // Without this the trackers would report an exit for a pair whose collider is gone.
        triggerPairs.Forget(c.id);
        collisionPairs.Forget(c.id);
    }

    bool IsLive(ColliderId id) const {
        // Asked before each side of an event, as the listener may have destroyed or disabled
        // something. A collider on a disabled body counts as not live.
        const ColliderRecord* c = colliders.Get(id);
        return c && c->desc.enabled && (!c->body || c->body->desc.enabled);
    }

    ColliderRef Ref(ColliderId id) const {
        const ColliderRecord& c = *colliders.Get(id);
        ColliderRef r;
        r.collider = id;
        r.owner = c.desc.owner;
        r.user = c.desc.user;
        if (c.body) {
            r.body = c.body->id;
            r.bodyOwner = c.body->desc.owner;
            r.bodyUser = c.body->desc.user;
        }
        return r;
    }

    btVector3 ColliderVelocity(ColliderId id, bool beforeStep) const {
        const ColliderRecord* c = colliders.Get(id);
        // Static colliders count as standing still. The linear velocity is that of the centre of
        // mass, so the body's spin is not included.
        if (!c || !c->body) return btVector3(0, 0, 0);
        return beforeStep ? c->body->preStepVelocity : c->body->rb->getLinearVelocity();
    }

    // --- joints

    void ComputeConnectedFrame(JointRecord& j) {
        // Expresses the joint frame, as the bodies stand now, in the connected body's space. For a
        // body at (0,5,0) with anchor (0,1,0) and a connected body at (2,5,0), both unturned, the
        // automatic anchor is (-2,1,0).
        const btTransform bodyPose = ObjectPose(*j.body);
        const btTransform connectedPose = ObjectPoseOf(j.connected);
        if (j.desc.autoConfigureConnectedAnchor) {
            j.frameInConnected = connectedPose.inverse() * (bodyPose * j.frameInBody);
        } else {
            // The joint's rest orientation is the one the bodies have when connected.
            const btMatrix3x3 basis = connectedPose.getBasis().transpose() * bodyPose.getBasis() *
                                      j.frameInBody.getBasis();
            j.frameInConnected = btTransform(basis, ToBt(j.desc.connectedAnchor));
        }
    }

    void BuildConstraint(JointRecord& j) {
        const JointDesc& d = j.desc;
        const float lowX = d.lowAngularXLimit * kDegToRad;
        const float highX = d.highAngularXLimit * kDegToRad;
        const float limY = d.angularYLimit * kDegToRad;
        const float limZ = d.angularZLimit * kDegToRad;
        const float range[3] = {AngularRange(d.angularXMotion, lowX, highX),
                                AngularRange(d.angularYMotion, -limY, limY),
                                AngularRange(d.angularZMotion, -limZ, limZ)};
        // The first smallest range wins: X limited to -20..20 degrees is 0.70, Y locked is 0 and Z
        // free is 100, so the middle is 1 and the order XYZ, with Y between the others.
        const int middle = int(std::min_element(range, range + 3) - range);
        const RotateOrder order = middle == 0 ? RO_YXZ : middle == 1 ? RO_XYZ : RO_XZY;

        // The connected body is side A, so the limits are read as the body's motion in the
        // connected frame. Bullet's shared fixed body stands in for the world when there is none.
        btRigidBody& a = j.connected ? *j.connected->rb : btTypedConstraint::getFixedBody();
        const btTransform frameA = ComOffset(j.connected) * j.frameInConnected;
        const btTransform frameB = ComOffset(j.body) * j.frameInBody;
        j.constraint =
            std::make_unique<btGeneric6DofSpring2Constraint>(a, *j.body->rb, frameA, frameB, order);
        btGeneric6DofSpring2Constraint& c = *j.constraint;

        const JointMotion linear[3] = {d.xMotion, d.yMotion, d.zMotion};
        for (int i = 0; i < 3; ++i) {
            if (linear[i] == JointMotion::Locked) {
                c.setLimit(i, 0, 0);
            } else if (linear[i] == JointMotion::Limited) {
                // One limit serves the three linear axes and works both ways; a negative value is
                // read as its size.
                c.setLimit(i, -std::fabs(d.linearLimit), std::fabs(d.linearLimit));
            } else {
                // Bullet takes a lower limit above the upper one as a free axis.
                c.setLimit(i, 1, -1);
            }
        }
        const JointMotion angular[3] = {d.angularXMotion, d.angularYMotion, d.angularZMotion};
        // The X limits may come in either order, while Y and Z are symmetric around zero.
        const float lo[3] = {std::min(lowX, highX), -std::fabs(limY), -std::fabs(limZ)};
        const float hi[3] = {std::max(lowX, highX), std::fabs(limY), std::fabs(limZ)};
        for (int i = 0; i < 3; ++i) {
            float l = lo[i], h = hi[i];
            if (i == middle) {
                // Bullet's middle Euler angle only works within a quarter turn.
                l = std::max(l, -kPi * 0.49f);
                h = std::min(h, kPi * 0.49f);
            }
            if (angular[i] == JointMotion::Locked) {
                c.setLimit(3 + i, 0, 0);
            } else if (angular[i] == JointMotion::Limited) {
                c.setLimit(3 + i, l, h);
            } else {
                c.setLimit(3 + i, 1, -1);
            }
        }
        // Indices 0 to 2 are the linear axes and 3 to 5 the angular ones, as in the limits above.
        // Rotation about Y and Z shares one drive.
        const JointDrive* drives[6] = {&d.xDrive,        &d.yDrive,         &d.zDrive,
                                       &d.angularXDrive, &d.angularYZDrive, &d.angularYZDrive};
        for (int i = 0; i < 6; ++i) {
            const bool on = drives[i]->spring > 0 || drives[i]->damper > 0;
            c.enableSpring(i, on);
            if (on) {
                c.setStiffness(i, drives[i]->spring);
                c.setDamping(i, drives[i]->damper);
                // Zero is the pose in which both frames coincide, so the drive pulls towards the
                // rest pose.
                c.setEquilibriumPoint(i, 0);
            }
        }
    }

    void RefreshJointFrames(JointRecord& j) {
        if (!j.constraint) return;
        // Moves the frames in place, which keeps the limits and springs set by BuildConstraint().
        j.constraint->setFrames(ComOffset(j.connected) * j.frameInConnected,
                                ComOffset(j.body) * j.frameInBody);
    }

    bool JointBelongsInWorld(const JointRecord& j) const {
        return j.desc.enabled && j.body->desc.enabled &&
               (!j.connected || j.connected->desc.enabled);
    }

    void UpdateJointPresence(JointRecord& j) {
        const bool want = JointBelongsInWorld(j);
        // Does nothing when the state is already right, so callers need not track it. Both bodies
        // are woken on entry, or a sleeping pair would ignore the new joint.
        if (want == j.inWorld) return;
        if (want) {
            // Bullet's second argument disables collision between the two bodies, hence the
            // negation.
            world->addConstraint(j.constraint.get(), !j.desc.enableCollision);
            j.body->rb->activate(true);
            if (j.connected) j.connected->rb->activate(true);
        } else {
            world->removeConstraint(j.constraint.get());
        }
        j.inWorld = want;
    }

    // `keepWorldFrame`: the old connected body is going away; hold the joint where its
    // connected frame is now instead of re-placing it.
    void Connect(JointRecord& j, BodyRecord* connected, bool keepWorldFrame = false) {
        // Must come before j.connected changes: the product is the frame in world space, which is
        // what the field means once there is no connected body.
        if (keepWorldFrame) j.frameInConnected = ObjectPoseOf(j.connected) * j.frameInConnected;
        // A constraint is bound to its two bodies when made, so BuildConstraint() creates a new
        // one, and the old one has to leave the world before it is freed.
        if (j.inWorld) {
            world->removeConstraint(j.constraint.get());
            j.inWorld = false;
        }
        if (j.connected) std::erase(j.connected->joints, &j);
        j.connected = connected;
        j.desc.connectedBody = connected ? connected->id : kNoId;
        if (connected) connected->joints.push_back(&j);
        if (!keepWorldFrame) ComputeConnectedFrame(j);
        BuildConstraint(j);
        UpdateJointPresence(j);
    }

    void DestroyJoint(JointRecord& j) {
        // Takes the joint out of the world and of both bodies' lists before the record goes, so
        // nothing keeps a dangling pointer.
        if (j.inWorld) world->removeConstraint(j.constraint.get());
        j.inWorld = false;
        std::erase(j.body->joints, &j);
        if (j.connected) std::erase(j.connected->joints, &j);
        joints.Remove(j.id);
    }

    // --- step

    void CollectTriggers() {
        // Turns the overlaps of the triggers into pair keys with their distance and hands the list
        // to the tracker, which sorts the pairs into entered, stayed and exited. A pair is listed
        // once per contact point, so it may appear several times.
        candidates.clear();
        btOverlappingPairCache* pairs = world->getPairCache();
        for (ColliderRecord* g : ghosts) {
            btGhostObject* ghost = static_cast<btGhostObject*>(g->object.get());
            for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
                btCollisionObject* other = ghost->getOverlappingObject(i);
                const ObjectTag* tag = TagOf(other);
                if (!tag) continue;
                // Two triggers: the one with the lower id reports the pair.
                if ((tag->flags & ObjectTag::kTrigger) && tag->collider->id < g->id) continue;
                btBroadphasePair* pair =
                    pairs->findPair(ghost->getBroadphaseHandle(), other->getBroadphaseHandle());
                // The broadphase lists objects whose boxes overlap; no algorithm means the shapes
                // themselves were not tested.
                if (!pair || !pair->m_algorithm) continue;
                manifolds.resize(0);
                pair->m_algorithm->getAllContactManifolds(manifolds);
                for (int m = 0; m < manifolds.size(); ++m) {
                    btPersistentManifold* manifold = manifolds[m];
                    // Bullet may store the trigger on either side of the manifold, so the child
                    // index has to be read from the other one.
                    const bool ghostFirst = manifold->getBody0() == ghost;
                    for (int p = 0; p < manifold->getNumContacts(); ++p) {
                        const btManifoldPoint& pt = manifold->getContactPoint(p);
                        if (pt.getDistance() >= kTriggerStayDistance) continue;
                        const ColliderRecord* c =
                            LookupCollider(other, ghostFirst ? pt.m_index1 : pt.m_index0);
                        if (!c) continue;
                        candidates.push_back(
                            {ContactTracker::Key(g->id, c->id), pt.getDistance(), 0});
                    }
                    // Nothing pushes a trigger's shapes apart, so a cached point from the way in
                    // can stay deep forever while the shapes move along its normal. Start every
                    // step from the points found in it.
                    manifold->clearManifold();
                }
            }
        }
        triggerPairs.Update(candidates);
        for (const auto& c : triggerPairs.Entered()) Queue(EventKind::TriggerEnter, c.key);
        for (const auto& c : triggerPairs.Stayed()) {
            if (AnyAwake(c.key)) Queue(EventKind::TriggerStay, c.key);
        }
        for (std::uint64_t key : triggerPairs.Exited()) Queue(EventKind::TriggerExit, key);
    }

    void CollectCollisions() {
        candidates.clear();
        details.clear();
        const int count = dispatcher->getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const ObjectTag* t0 = TagOf(m->getBody0());
            const ObjectTag* t1 = TagOf(m->getBody1());
            // Triggers are handled by CollectTriggers(), and an object without a tag has no record
            // to report.
            if (!t0 || !t1 || ((t0->flags | t1->flags) & ObjectTag::kTrigger)) continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                const ColliderRecord* c0 = LookupCollider(m->getBody0(), pt.m_index0);
                const ColliderRecord* c1 = LookupCollider(m->getBody1(), pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                // Bullet's normal points from body 1 to body 0.
                const btVector3 normal =
                    c0->id < c1->id ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
                // The point lies halfway between the two surfaces. Its index travels with the
                // candidate, so whichever point the tracker keeps for a pair leads back to the
                // right detail.
                details.push_back(
                    {(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f, normal});
                candidates.push_back({ContactTracker::Key(c0->id, c1->id), pt.getDistance(),
                                      std::uint32_t(details.size() - 1)});
            }
        }
        collisionPairs.Update(candidates);
        for (const auto& c : collisionPairs.Entered()) {
            // Enter uses the velocities saved before the step, since the solver has already
            // changed the current ones by the time contacts are read; stay and exit use the
            // current ones.
            Queue(EventKind::CollisionEnter, c.key, &details[c.detail], true);
        }
        for (const auto& c : collisionPairs.Stayed()) {
            if (AnyAwake(c.key)) Queue(EventKind::CollisionStay, c.key, &details[c.detail], false);
        }
        for (std::uint64_t key : collisionPairs.Exited()) {
            Queue(EventKind::CollisionExit, key, nullptr, false);
        }
    }

    // Stay calls are for pairs where something is moving: not between sleeping bodies.
    bool AnyAwake(std::uint64_t key) const {
        for (ColliderId id : {ContactTracker::First(key), ContactTracker::Second(key)}) {
            const ColliderRecord* c = colliders.Get(id);
            // A collider without a body does not count as awake; one on a kinematic body does, as
            // that body never sleeps.
            if (c && c->body && c->body->rb->getActivationState() != ISLAND_SLEEPING) return true;
        }
        return false;
    }

    void Queue(EventKind kind, std::uint64_t key, const ContactDetail* detail = nullptr,
               bool beforeStep = false) {
        PendingEvent e;
        e.kind = kind;
        e.low = ContactTracker::First(key);
        e.high = ContactTracker::Second(key);
        e.point = detail ? detail->point : btVector3(0, 0, 0);
        e.normal = detail ? detail->normal : btVector3(0, 0, 0);
        // Captured when queuing, so a listener that changes a velocity does not alter later
        // events. With low static and high falling at (0,-5,0) this is (0,-5,0); low's side
        // receives it as it is, high's side as (0,5,0).
        e.relativeToLow =
            ColliderVelocity(e.high, beforeStep) - ColliderVelocity(e.low, beforeStep);
        events.push_back(e);
    }

    void Dispatch() {
        if (!listener) return;
        for (const PendingEvent& e : events) {
            for (int side = 0; side < 2; ++side) {
                // Checked for each side, since the first call may clear the listener or remove a
                // collider; the second side is then dropped.
                if (!listener || !IsLive(e.low) || !IsLive(e.high)) break;
                const ColliderId self = side == 0 ? e.low : e.high;
                const ColliderId other = side == 0 ? e.high : e.low;
                const float sign = side == 0 ? 1.0f : -1.0f;
                if (e.kind <= EventKind::TriggerExit) {
                    const TriggerEvent t{Ref(self), Ref(other)};
                    if (e.kind == EventKind::TriggerEnter) listener->OnTriggerEnter(t);
                    if (e.kind == EventKind::TriggerStay) listener->OnTriggerStay(t);
                    if (e.kind == EventKind::TriggerExit) listener->OnTriggerExit(t);
                } else {
                    CollisionEvent c;
                    c.self = Ref(self);
                    c.other = Ref(other);
                    c.relativeVelocity = FromBt(e.relativeToLow * sign);
                    c.point = FromBt(e.point);
                    c.normal = FromBt(e.normal * sign);
                    if (e.kind == EventKind::CollisionEnter) listener->OnCollisionEnter(c);
                    if (e.kind == EventKind::CollisionStay) listener->OnCollisionStay(c);
                    if (e.kind == EventKind::CollisionExit) listener->OnCollisionExit(c);
                }
            }
        }
    }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : s_(std::make_unique<State>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    State& s = *s_;
    if (s.busy) throw PhysicsError("PhysicsWorld::Step: called from inside a physics callback");
    if (!(dt > 0) || !std::isfinite(dt)) {
        throw PhysicsError("PhysicsWorld::Step: dt must be > 0, got " + std::to_string(dt));
    }
    // Clears the flag on the way out even when something below throws, or later steps would be
    // refused.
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
        // Saved before the wheel solver and Bullet change it, for the approach speed in enter
        // events.
        b.preStepVelocity = b.rb->getLinearVelocity();
        // Bullet's interpolation transform is where the body was after the last step (for a
        // kinematic body, before the move it was given since).
        if (b.desc.interpolate) b.previous = b.rb->getInterpolationWorldTransform();
        for (ColliderRecord* t : b.triggers) {
            // Bullet finds contacts before it moves the bodies, so the trigger is put where its
            // body is now.
            if (t->inWorld) t->object->setWorldTransform(State::ObjectPose(b) * t->local);
        }
        if (!b.wheels.empty() && !b.desc.isKinematic) {
            ctx.rayMask = s.filter.Mask(b.desc.layer);
            s.wheelSolver.Step(b, ctx);
        }
    });

    // Zero substeps makes Bullet advance by exactly dt in one go instead of splitting or saving up
    // time.
    s.world->stepSimulation(dt, 0, dt);
    ++s.steps;

    // Events are gathered in full before the first call goes out, so nothing a listener does can
    // disturb the walk over Bullet's manifolds.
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
    // Each Bullet body keeps its own copy of the gravity, so it has to be handed out again; waking
    // the dynamic ones lets resting bodies react.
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
    // Returns early because the rest re-enters objects, which throws away their cached contacts.
    if (s.filter.Collides(a, b) == collide) return;
    s.filter.SetCollision(a, b, collide);
    auto touched = [&](int layer) { return layer == a || layer == b; };
    // Bullet stores the masks with the object, so objects of both layers must re-enter. Attached
    // solids need no entry of their own; the second loop covers static colliders and triggers,
    // whose layer may differ from their body's.
    s.bodies.ForEach([&](BodyId, BodyRecord& r) {
        if (r.inWorld && touched(r.desc.layer)) s.RefreshBodyFilters(r);
    });
    s.colliders.ForEach([&](ColliderId, ColliderRecord& c) {
        if (c.inWorld && touched(c.layer)) {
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

// --- bodies ---------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    ValidateBody(desc, "CreateBody");
    State& s = *s_;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& b = *owned;
    b.desc = desc;
    // The null motion state means Bullet keeps the pose in the body alone, which is why transforms
    // are set and read there directly.
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, s.emptyShape.get());
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setSleepingThresholds(0.1f, 0.1f);
    b.rb->setUserPointer(&b.tag);
    b.tag.body = &b;
    b.id = s.bodies.Insert(std::move(owned));
    b.com = desc.autoCenterOfMass ? btVector3(0, 0, 0) : ToBt(desc.centerOfMass);
    s.ApplyBodySettings(b);
    // There are no colliders yet, so the inertia comes from an empty list; the first solid that is
    // attached rebuilds it.
    s.ApplyMass(b, {});
    const btTransform t = ToBt(desc.position, desc.rotation) * Offset(b.com);
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    b.rb->updateInertiaTensor();
    b.previous = t;
    b.givenPosition = desc.position;
    b.givenRotation = desc.rotation;
    b.givenTransform = t;
    if (desc.enabled) s.SetBodyPresence(b, true);
    return b.id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
    State& s = *s_;
    BodyRecord& b = s.Body(id, "DestroyBody");
    // A copy, since DestroyJoint() and Connect() remove entries from b.joints.
    const std::vector<JointRecord*> joints = b.joints;
    for (JointRecord* j : joints) {
        if (j->body == &b) {
            s.DestroyJoint(*j);
        } else {
            s.Connect(*j, nullptr, true);
        }
    }
    for (WheelRecord* w : b.wheels) s.wheels.Remove(w->id);
    b.wheels.clear();
    for (ColliderRecord* c : b.attached) {
        s.Forget(*c);
        s.RemoveColliderObject(*c);
    }
    const std::vector<ColliderRecord*> attached = b.attached;
    // The body leaves the world while its colliders' shapes still exist, and the records go last.
    s.RemoveBodyFromWorld(b);
    for (ColliderRecord* c : attached) s.colliders.Remove(c->id);
    s.bodies.Remove(id);
}

bool PhysicsWorld::IsBody(BodyId id) const {
    return s_->bodies.Get(id) != nullptr;
}

void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
    BodyRecord& b = s_->Body(id, "SetBodyEnabled");
    if (b.desc.enabled == enabled) return;
    b.desc.enabled = enabled;
    s_->SetBodyPresence(b, enabled);
    if (enabled) s_->TouchBody(b);
}

bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
    return s_->Body(id, "IsBodyEnabled").desc.enabled;
}

Vector3 PhysicsWorld::GetPosition(BodyId id) const {
    const BodyRecord& b = s_->Body(id, "GetPosition");
    // An exact match means nothing has moved the body since the pose was given, so the caller's
    // own numbers come back free of the rounding in the trip through com.
    if (b.rb->getWorldTransform() == b.givenTransform) return b.givenPosition;
    return FromBt(State::ObjectPose(b).getOrigin());
}

Quaternion PhysicsWorld::GetRotation(BodyId id) const {
    const BodyRecord& b = s_->Body(id, "GetRotation");
    if (b.rb->getWorldTransform() == b.givenTransform) return b.givenRotation;
    return FromBt(b.rb->getWorldTransform().getRotation());
}

void PhysicsWorld::SetPose(BodyId id, const Vector3& position, const Quaternion& rotation,
                           bool zeroVelocity) {
    RequireFinite(position, "SetPose", "position");
    State& s = *s_;
    BodyRecord& b = s.Body(id, "SetPose");
    const btTransform t = ToBt(position, rotation) * Offset(b.com);
    s.SetComTransform(b, t);
    b.givenPosition = position;
    b.givenRotation = rotation;
    b.givenTransform = t;
    if (zeroVelocity) {
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Updates the box at once, so a query before the next step finds the body in its new place.
    if (b.inWorld) s.world->updateSingleAabb(b.rb.get());
    for (ColliderRecord* t2 : b.triggers) s.SyncTrigger(*t2);
    s.TouchBody(b);
}

void PhysicsWorld::MovePose(BodyId id, const Vector3& position, const Quaternion& rotation) {
    RequireFinite(position, "MovePose", "position");
    State& s = *s_;
    BodyRecord& b = s.Body(id, "MovePose");
    if (!b.desc.isKinematic) {
        // A dynamic body has no target to travel to; it is teleported and keeps its velocity.
        SetPose(id, position, rotation, false);
        return;
    }
    // Only the target moves: Bullet turns the difference into the body's velocity next step.
    const btTransform t = ToBt(position, rotation) * Offset(b.com);
    b.rb->setWorldTransform(t);
    b.givenPosition = position;
    b.givenRotation = rotation;
    b.givenTransform = t;
}

void PhysicsWorld::GetInterpolatedPose(BodyId id, float alpha, Vector3& position,
                                       Quaternion& rotation) const {
    const BodyRecord& b = s_->Body(id, "GetInterpolatedPose");
    const btTransform& now = b.rb->getWorldTransform();
    // alpha 0 is the pose before the last step and 1 the current one; from 1 upwards the exact
    // pose is returned without blending.
    if (!b.desc.interpolate || alpha >= 1.0f || b.previous == now) {
        position = GetPosition(id);
        rotation = GetRotation(id);
        return;
    }
    const float t = std::max(alpha, 0.0f);
    // The centre of mass is blended and com taken off afterwards, so a spinning body turns about
    // its centre of mass rather than its origin. Moving from x = 1 to x = 2 with alpha 0.25 gives
    // 1.25.
    btTransform mixed(b.previous.getRotation().slerp(now.getRotation(), t),
                      b.previous.getOrigin().lerp(now.getOrigin(), t));
    mixed = mixed * Offset(-b.com);
    position = FromBt(mixed.getOrigin());
    rotation = FromBt(mixed.getRotation());
}

Vector3 PhysicsWorld::GetVelocity(BodyId id) const {
    return FromBt(s_->Body(id, "GetVelocity").rb->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(BodyId id, const Vector3& velocity) {
    RequireFinite(velocity, "SetVelocity", "velocity");
    BodyRecord& b = s_->Body(id, "SetVelocity");
    b.rb->setLinearVelocity(ToBt(velocity));
    s_->TouchBody(b);
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    return FromBt(s_->Body(id, "GetAngularVelocity").rb->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const Vector3& velocity) {
    RequireFinite(velocity, "SetAngularVelocity", "velocity");
    BodyRecord& b = s_->Body(id, "SetAngularVelocity");
    b.rb->setAngularVelocity(ToBt(velocity));
    s_->TouchBody(b);
}

Vector3 PhysicsWorld::GetPointVelocity(BodyId id, const Vector3& worldPoint) const {
    const BodyRecord& b = s_->Body(id, "GetPointVelocity");
    return FromBt(
        b.rb->getVelocityInLocalPoint(ToBt(worldPoint) - b.rb->getCenterOfMassPosition()));
}

void PhysicsWorld::AddForce(BodyId id, const Vector3& force, ForceMode mode) {
    RequireFinite(force, "AddForce", "force");
    BodyRecord& b = s_->Body(id, "AddForce");
    if (b.desc.isKinematic) return;  // kinematic bodies move only where they are told
    btRigidBody& rb = *b.rb;
    const btVector3 f = ToBt(force);
    // Force and Acceleration add to a sum that Bullet uses in the next step, while the other two
    // change the velocity now. With mass 1000 an Acceleration of 2 is passed on as 2000 N.
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rb.applyCentralForce(f * b.desc.mass);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Setting the velocity directly skips the linear factor, so frozen axes are masked by
            // hand.
            rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, const Vector3& force, const Vector3& worldPoint,
                                      ForceMode mode) {
    RequireFinite(force, "AddForceAtPosition", "force");
    RequireFinite(worldPoint, "AddForceAtPosition", "worldPoint");
    BodyRecord& b = s_->Body(id, "AddForceAtPosition");
    if (b.desc.isKinematic) return;
    btRigidBody& rb = *b.rb;
    const btVector3 rel = ToBt(worldPoint) - rb.getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(f * b.desc.mass, rel);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // An impulse of mass times the wanted change, so the centre of mass gains f on its
            // free axes and the offset adds spin.
            rb.applyImpulse(f * b.desc.mass, rel);
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, const Vector3& torque, ForceMode mode) {
    RequireFinite(torque, "AddTorque", "torque");
    BodyRecord& b = s_->Body(id, "AddTorque");
    if (b.desc.isKinematic) return;
    btRigidBody& rb = *b.rb;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Bullet stores the inverse inertia, so inverting it gives the torque for a wanted
            // angular acceleration.
            rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
    rb.activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    return s_->Body(id, "IsSleeping").rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyId id) {
    s_->TouchBody(s_->Body(id, "WakeUp"));
}

void PhysicsWorld::Sleep(BodyId id) {
    btRigidBody& rb = *s_->Body(id, "Sleep").rb;
    // A body held in DISABLE_DEACTIVATION would ignore the state change below, so it is left alone
    // before its velocity is cleared.
    if (rb.isStaticOrKinematicObject() || rb.getActivationState() == DISABLE_DEACTIVATION) return;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setActivationState(ISLAND_SLEEPING);
}

float PhysicsWorld::GetMass(BodyId id) const {
    return s_->Body(id, "GetMass").desc.mass;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    State& s = *s_;
    BodyRecord& b = s.Body(id, "SetMass");
    if (!(mass > 0) || !std::isfinite(mass)) {
        throw PhysicsError("PhysicsWorld::SetMass: mass must be > 0, got " + std::to_string(mass));
    }
    b.desc.mass = mass;
    // Inertia scales with the mass, but the shape and the centre of mass do not depend on it, so
    // no full rebuild is needed.
    s.ApplyMass(b, s.Parts(b));
    b.sprungMassesDirty = true;
    s.TouchBody(b);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    return s_->Body(id, "IsKinematic").desc.isKinematic;
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    State& s = *s_;
    BodyRecord& b = s.Body(id, "SetKinematic");
    if (b.desc.isKinematic == kinematic) return;
    const bool wasIn = b.inWorld;
    // The pairs depend on the body's kind, so the kind changes while the body is out of the world
    // and the pairs are made afresh.
    s.RemoveBodyFromWorld(b);
    b.desc.isKinematic = kinematic;
    s.ApplyMass(b, s.Parts(b));
    // ApplyMass() does not clear the kinematic flag when the body turns dynamic; this call does.
    s.ApplyBodySettings(b);
    if (kinematic) {
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (wasIn) s.AddBodyToWorld(b);
    // Triggers on the body re-enter too: their pairs depend on the body's kind.
    for (ColliderRecord* t : b.triggers) {
        if (t->inWorld) {
            s.RemoveColliderObject(*t);
            s.AddColliderObject(*t);
        }
    }
    s.TouchBody(b);
}

bool PhysicsWorld::GetUseGravity(BodyId id) const {
    return s_->Body(id, "GetUseGravity").desc.useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRecord& b = s_->Body(id, "SetUseGravity");
    b.desc.useGravity = useGravity;
    s_->ApplyBodySettings(b);
    s_->TouchBody(b);
}

float PhysicsWorld::GetDrag(BodyId id) const {
    return s_->Body(id, "GetDrag").desc.drag;
}

void PhysicsWorld::SetDrag(BodyId id, float drag) {
    BodyRecord& b = s_->Body(id, "SetDrag");
    if (!(drag >= 0)) throw PhysicsError("PhysicsWorld::SetDrag: drag must be >= 0");
    b.desc.drag = drag;
    s_->ApplyBodySettings(b);
}

float PhysicsWorld::GetAngularDrag(BodyId id) const {
    return s_->Body(id, "GetAngularDrag").desc.angularDrag;
}

void PhysicsWorld::SetAngularDrag(BodyId id, float drag) {
    BodyRecord& b = s_->Body(id, "SetAngularDrag");
    if (!(drag >= 0)) throw PhysicsError("PhysicsWorld::SetAngularDrag: drag must be >= 0");
    b.desc.angularDrag = drag;
    s_->ApplyBodySettings(b);
}

std::uint8_t PhysicsWorld::GetConstraints(BodyId id) const {
    return s_->Body(id, "GetConstraints").desc.constraints;
}

void PhysicsWorld::SetConstraints(BodyId id, std::uint8_t constraints) {
    BodyRecord& b = s_->Body(id, "SetConstraints");
    b.desc.constraints = constraints;
    s_->ApplyBodySettings(b);
    // Frozen axes lose what they had, as a fresh freeze would.
    btVector3 v = b.rb->getLinearVelocity() * b.rb->getLinearFactor();
    btVector3 w = b.rb->getAngularVelocity() * b.rb->getAngularFactor();
    b.rb->setLinearVelocity(v);
    b.rb->setAngularVelocity(w);
}

bool PhysicsWorld::GetInterpolate(BodyId id) const {
    return s_->Body(id, "GetInterpolate").desc.interpolate;
}

void PhysicsWorld::SetInterpolate(BodyId id, bool interpolate) {
    BodyRecord& b = s_->Body(id, "SetInterpolate");
    b.desc.interpolate = interpolate;
    // Starts the blend at the present pose, so an old previous is not mixed in before the next
    // step.
    b.previous = b.rb->getWorldTransform();
}

bool PhysicsWorld::GetNeverSleep(BodyId id) const {
    return s_->Body(id, "GetNeverSleep").desc.neverSleep;
}

void PhysicsWorld::SetNeverSleep(BodyId id, bool neverSleep) {
    BodyRecord& b = s_->Body(id, "SetNeverSleep");
    b.desc.neverSleep = neverSleep;
    s_->ApplyBodySettings(b);
}

int PhysicsWorld::GetLayer(BodyId id) const {
    return s_->Body(id, "GetLayer").desc.layer;
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    RequireLayer(layer, "SetLayer");
    BodyRecord& b = s_->Body(id, "SetLayer");
    if (b.desc.layer == layer) return;
    b.desc.layer = layer;
    s_->RefreshBodyFilters(b);
}

Vector3 PhysicsWorld::GetCenterOfMass(BodyId id) const {
    return FromBt(s_->Body(id, "GetCenterOfMass").com);
}

void PhysicsWorld::SetCenterOfMass(BodyId id, const Vector3& local) {
    RequireFinite(local, "SetCenterOfMass", "local");
    BodyRecord& b = s_->Body(id, "SetCenterOfMass");
    // RebuildBody() reads these two fields, so they are set first; a given centre then stays
    // through later changes of the colliders.
    b.desc.autoCenterOfMass = false;
    b.desc.centerOfMass = local;
    s_->RebuildBody(b);
}

void PhysicsWorld::ResetCenterOfMass(BodyId id) {
    BodyRecord& b = s_->Body(id, "ResetCenterOfMass");
    b.desc.autoCenterOfMass = true;
    s_->RebuildBody(b);
}

Vector3 PhysicsWorld::GetWorldCenterOfMass(BodyId id) const {
    return FromBt(s_->Body(id, "GetWorldCenterOfMass").rb->getCenterOfMassPosition());
}

Vector3 PhysicsWorld::GetInertiaTensor(BodyId id) const {
    return FromBt(s_->Body(id, "GetInertiaTensor").inertia);
}

std::uint64_t PhysicsWorld::GetBodyOwner(BodyId id) const {
    return s_->Body(id, "GetBodyOwner").desc.owner;
}

void* PhysicsWorld::GetBodyUser(BodyId id) const {
    return s_->Body(id, "GetBodyUser").desc.user;
}

void PhysicsWorld::SetBodyTags(BodyId id, std::uint64_t owner, void* user) {
    BodyRecord& b = s_->Body(id, "SetBodyTags");
    b.desc.owner = owner;
    b.desc.user = user;
}

// --- colliders ------------------------------------------------------------------------------

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc, BodyId bodyId) {
    State& s = *s_;
    BodyRecord* body = bodyId == kNoId ? nullptr : &s.Body(bodyId, "CreateCollider");
    if (body && desc.shape == ColliderShape::TriangleMesh) {
        throw PhysicsError(
            "PhysicsWorld::CreateCollider: ColliderDesc.shape TriangleMesh is for static "
            "colliders only (use ConvexHull on a body)");
    }
    ShapeBuilder::Built built = ShapeBuilder::Build(desc);
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& c = *owned;
    c.desc = desc;
    c.body = body;
    c.shape = std::move(built.shape);
    c.mesh = std::move(built.mesh);
    c.local = ShapeBuilder::LocalTransform(desc);
    // A negative layer means inherit: -1 on a body of layer 8 gives 8, and without a body 0.
    c.layer = desc.layer >= 0 ? desc.layer : (body ? body->desc.layer : 0);
    c.id = s.colliders.Insert(std::move(owned));
    c.tag.body = body;

    // Three cases: a trigger gets a ghost object, a solid without a body a static one, and a solid
    // on a body none, since it is part of the body's shape.
    if (desc.isTrigger) {
        auto ghost = std::make_unique<btGhostObject>();
        ghost->setCollisionFlags(ghost->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.object = std::move(ghost);
        c.tag.collider = &c;
        c.tag.flags = ObjectTag::kTrigger | (body ? ObjectTag::kHasBody : 0);
    } else if (!body) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionFlags(c.object->getCollisionFlags() |
                                    btCollisionObject::CF_STATIC_OBJECT);
        c.object->setFriction(desc.friction);
        c.object->setRestitution(desc.bounciness);
        c.tag.collider = &c;
    }
    if (c.object) {
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserPointer(&c.tag);
        c.object->setWorldTransform(body ? State::ObjectPose(*body) * c.local : c.local);
    }

    if (body) {
        body->attached.push_back(&c);
        if (desc.isTrigger) {
            body->triggers.push_back(&c);
            if (desc.enabled && body->desc.enabled) s.AddColliderObject(c);
        } else {
            // A new solid changes the body's shape and inertia; a trigger has no part in them and
            // is just added to the world.
            s.RebuildBody(*body);
        }
    } else if (desc.enabled) {
        s.AddColliderObject(c);
    }
    return c.id;
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    State& s = *s_;
    ColliderRecord& c = s.Collider(id, "DestroyCollider");
    s.Forget(c);
    s.RemoveColliderObject(c);
    // Read before the record is removed, as `c` must not be used after that.
    BodyRecord* body = c.body;
    const bool solid = !c.desc.isTrigger;
    if (body) {
        std::erase(body->attached, &c);
        std::erase(body->triggers, &c);
    }
    s.colliders.Remove(id);
    // Runs after the collider has left body->attached, so the new shape is made without it.
    if (body && solid) s.RebuildBody(*body);
}

bool PhysicsWorld::IsCollider(ColliderId id) const {
    return s_->colliders.Get(id) != nullptr;
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    State& s = *s_;
    ColliderRecord& c = s.Collider(id, "SetColliderEnabled");
    if (c.desc.enabled == enabled) return;
    c.desc.enabled = enabled;
    // RebuildBody() leaves the trackers alone, so the pairs are dropped here for solids as well.
    if (!enabled) s.Forget(c);
    if (c.body && !c.desc.isTrigger) {
        // An attached solid has no object to add or remove: the body's shape is rebuilt with or
        // without it, and the body is woken so that it reacts to its new shape.
        s.RebuildBody(*c.body);
        s.TouchBody(*c.body);
    } else if (enabled && (!c.body || c.body->desc.enabled)) {
        if (c.body) s.SyncTrigger(c);
        s.AddColliderObject(c);
    } else {
        // Also reached when a trigger is enabled on a disabled body; it is not in the world then,
        // and SetBodyPresence() adds it later.
        s.RemoveColliderObject(c);
    }
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
    return s_->Collider(id, "IsColliderEnabled").desc.enabled;
}

void PhysicsWorld::SetColliderPose(ColliderId id, const Vector3& position,
                                   const Quaternion& rotation) {
    RequireFinite(position, "SetColliderPose", "position");
    State& s = *s_;
    ColliderRecord& c = s.Collider(id, "SetColliderPose");
    c.desc.position = position;
    c.desc.rotation = rotation;
    c.local = ShapeBuilder::LocalTransform(c.desc);
    if (!c.body) {
        c.object->setWorldTransform(c.local);
        if (c.inWorld) s.world->updateSingleAabb(c.object.get());
    } else if (c.desc.isTrigger) {
        s.SyncTrigger(c);
    } else {
        // A solid's offset is built into the body's shape, so moving it means a rebuild, which
        // costs more than the two cases above.
        s.RebuildBody(*c.body);
    }
}

BodyId PhysicsWorld::GetColliderBody(ColliderId id) const {
    const ColliderRecord& c = s_->Collider(id, "GetColliderBody");
    return c.body ? c.body->id : kNoId;
}

const ColliderDesc& PhysicsWorld::GetColliderDesc(ColliderId id) const {
    return s_->Collider(id, "GetColliderDesc").desc;
}

std::uint64_t PhysicsWorld::GetColliderOwner(ColliderId id) const {
    return s_->Collider(id, "GetColliderOwner").desc.owner;
}

void* PhysicsWorld::GetColliderUser(ColliderId id) const {
    return s_->Collider(id, "GetColliderUser").desc.user;
}

// --- queries --------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit* hit, std::uint32_t layerMask, QueryTriggers triggers) const {
    RequireFinite(origin, "Raycast", "origin");
    btVector3 dir = ToBt(direction);
    // A zero or NaN direction and a range of zero or less count as a miss, not an error. The
    // length of direction does not matter, as it is normalised below.
    if (!(dir.length2() > 0) || !(maxDistance > 0)) return false;
    dir.normalize();
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    const btVector3 to = from + dir * length;
    RayFilter ray(from, to, layerMask, triggers == QueryTriggers::Collide, nullptr);
    s_->world->rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    // A body has one Bullet object for several solids, so the child index recorded by the filter
    // picks the collider.
    const ColliderRecord* c = LookupCollider(ray.m_collisionObject, ray.child);
    if (!c) return false;
    // `hit` is written on success only; a miss leaves it as it was.
    if (hit) {
        hit->collider = c->id;
        hit->body = c->body ? c->body->id : kNoId;
        hit->point = FromBt(ray.m_hitPointWorld);
        hit->normal = FromBt(ray.m_hitNormalWorld.normalized());
        // The fraction runs over the cut length: 0.0001 of an unlimited ray, cut to 100000, is a
        // distance of 10.
        hit->distance = ray.m_closestHitFraction * length;
    }
    return true;
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                    std::uint32_t layerMask,
                                                    QueryTriggers triggers) const {
    RequireFinite(center, "OverlapSphere", "center");
    std::vector<ColliderId> out;
    if (!(radius > 0)) return out;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

    struct Collect : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        std::uint32_t mask;
        bool hitTriggers;
        std::vector<ColliderId>* out;
        // Replaces Bullet's two-way group and mask test: the object's group must share a bit with
        // the mask. Layer 3 has group 8, so a mask of 4 misses it. A body without enabled solids
        // has group 0 and is skipped.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if ((std::uint32_t(proxy->m_collisionFilterGroup) & mask) == 0) return false;
            const ObjectTag* tag =
                TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return tag && (hitTriggers || (tag->flags & ObjectTag::kTrigger) == 0);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int,
                                 int indexA, const btCollisionObjectWrapper* b, int,
                                 int indexB) override {
            // Bullet also reports points where the shapes are merely near; a positive distance
            // means a gap.
            if (cp.getDistance() > 0) return 0;
            const bool probeIsA = a->getCollisionObject() == probe;
            const btCollisionObjectWrapper* other = probeIsA ? b : a;
            int index = probeIsA ? indexB : indexA;
            // A contact with a child of a compound may carry the index in the wrapper instead of
            // the argument.
            if (index < 0) index = other->m_index;
            const ColliderRecord* c = LookupCollider(other->getCollisionObject(), index);
            if (c) out->push_back(c->id);
            return 0;
        }
    } collect;
    collect.probe = &probe;
    collect.mask = layerMask;
    collect.hitTriggers = triggers == QueryTriggers::Collide;
    collect.out = &out;
    s_->world->contactTest(&probe, collect);
    // A collider with several contact points is in the list several times; 7, 3, 7 becomes 3, 7.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// --- joints ---------------------------------------------------------------------------------

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
    State& s = *s_;
    // Both bodies are looked up and the anchors checked before the record is made, so a failure
    // changes nothing.
    BodyRecord& body = s.Body(desc.body, "CreateJoint");
    BodyRecord* connected =
        desc.connectedBody == kNoId ? nullptr : &s.Body(desc.connectedBody, "CreateJoint");
    if (connected == &body) {
        throw PhysicsError("PhysicsWorld::CreateJoint: JointDesc.connectedBody is the body itself");
    }
    RequireFinite(desc.anchor, "CreateJoint", "JointDesc.anchor");
    RequireFinite(desc.connectedAnchor, "CreateJoint", "JointDesc.connectedAnchor");
    auto owned = std::make_unique<JointRecord>();
    JointRecord& j = *owned;
    j.desc = desc;
    j.body = &body;
    // Connect() works out the frame on the other side from this one, so it has to be set first.
    j.frameInBody = btTransform(JointBasis(desc), ToBt(desc.anchor));
    j.id = s.joints.Insert(std::move(owned));
    body.joints.push_back(&j);
    s.Connect(j, connected);
    return j.id;
}

void PhysicsWorld::DestroyJoint(JointId id) {
    s_->DestroyJoint(s_->Joint(id, "DestroyJoint"));
}

bool PhysicsWorld::IsJoint(JointId id) const {
    return s_->joints.Get(id) != nullptr;
}

void PhysicsWorld::SetConnectedBody(JointId id, BodyId connectedId) {
    State& s = *s_;
    JointRecord& j = s.Joint(id, "SetConnectedBody");
    BodyRecord* connected =
        connectedId == kNoId ? nullptr : &s.Body(connectedId, "SetConnectedBody");
    if (connected == j.body) {
        throw PhysicsError("PhysicsWorld::SetConnectedBody: the connected body is the body itself");
    }
    // Kept because Connect() overwrites j.connected. A new body is woken when
    // UpdateJointPresence() adds the joint.
    BodyRecord* previous = j.connected;
    s.Connect(j, connected);
    // Whoever was let go or taken on must notice at once.
    s.TouchBody(*j.body);
    if (previous) s.TouchBody(*previous);
}

BodyId PhysicsWorld::GetConnectedBody(JointId id) const {
    const JointRecord& j = s_->Joint(id, "GetConnectedBody");
    return j.connected ? j.connected->id : kNoId;
}

void PhysicsWorld::SetJointEnabled(JointId id, bool enabled) {
    JointRecord& j = s_->Joint(id, "SetJointEnabled");
    // An enabled joint may still stay out: a disabled body on either side keeps it from the world.
    j.desc.enabled = enabled;
    s_->UpdateJointPresence(j);
    s_->TouchBody(*j.body);
    if (j.connected) s_->TouchBody(*j.connected);
}

const JointDesc& PhysicsWorld::GetJointDesc(JointId id) const {
    return s_->Joint(id, "GetJointDesc").desc;
}

void PhysicsWorld::GetJointAnchors(JointId id, Vector3& anchor, Vector3& connectedAnchor) const {
    const JointRecord& j = s_->Joint(id, "GetJointAnchors");
    anchor = FromBt(State::ObjectPose(*j.body) * j.frameInBody.getOrigin());
    connectedAnchor = FromBt(State::ObjectPoseOf(j.connected) * j.frameInConnected.getOrigin());
}

// --- wheels ---------------------------------------------------------------------------------

WheelId PhysicsWorld::CreateWheel(BodyId bodyId, const WheelDesc& desc) {
    State& s = *s_;
    BodyRecord& body = s.Body(bodyId, "CreateWheel");
    ValidateWheel(desc, "CreateWheel");
    auto owned = std::make_unique<WheelRecord>();
    WheelRecord& w = *owned;
    w.desc = desc;
    w.body = &body;
    w.extension = desc.suspensionDistance;
    w.id = s.wheels.Insert(std::move(owned));
    body.wheels.push_back(&w);
    // The share of mass a wheel carries depends on the whole set, so a new wheel puts the others
    // out of date; GetSprungMass() recomputes on demand.
    body.sprungMassesDirty = true;
    s.ApplyBodySettings(body);
    return w.id;
}

void PhysicsWorld::DestroyWheel(WheelId id) {
    State& s = *s_;
    WheelRecord& w = s.Wheel(id, "DestroyWheel");
    BodyRecord& body = *w.body;
    std::erase(body.wheels, &w);
    body.sprungMassesDirty = true;
    s.wheels.Remove(id);
    // Runs after the wheel has left the list, so the body may sleep again if it was the last and
    // nothing else forbids it.
    s.ApplyBodySettings(body);
}

bool PhysicsWorld::IsWheel(WheelId id) const {
    return s_->wheels.Get(id) != nullptr;
}

const WheelDesc& PhysicsWorld::GetWheelDesc(WheelId id) const {
    return s_->Wheel(id, "GetWheelDesc").desc;
}

void PhysicsWorld::SetWheelDesc(WheelId id, const WheelDesc& desc) {
    WheelRecord& w = s_->Wheel(id, "SetWheelDesc");
    ValidateWheel(desc, "SetWheelDesc");
    w.desc = desc;
    // The flag would otherwise keep its last value, and IsGrounded() would report a wheel that is
    // switched off as touching.
    if (!desc.enabled) w.grounded = false;
    w.body->sprungMassesDirty = true;
}

void PhysicsWorld::SetMotorTorque(WheelId id, float torque) {
    if (!std::isfinite(torque))
        throw PhysicsError("PhysicsWorld::SetMotorTorque: torque must be finite");
    s_->Wheel(id, "SetMotorTorque").desc.motorTorque = torque;
}

void PhysicsWorld::SetBrakeTorque(WheelId id, float torque) {
    if (!(torque >= 0) || !std::isfinite(torque)) {
        throw PhysicsError("PhysicsWorld::SetBrakeTorque: torque must be >= 0");
    }
    s_->Wheel(id, "SetBrakeTorque").desc.brakeTorque = torque;
}

void PhysicsWorld::SetSteerAngle(WheelId id, float degrees) {
    if (!std::isfinite(degrees))
        throw PhysicsError("PhysicsWorld::SetSteerAngle: angle must be finite");
    s_->Wheel(id, "SetSteerAngle").desc.steerAngle = degrees;
}

void PhysicsWorld::SetWheelEnabled(WheelId id, bool enabled) {
    WheelRecord& w = s_->Wheel(id, "SetWheelEnabled");
    if (w.desc.enabled == enabled) return;
    w.desc.enabled = enabled;
    if (!enabled) w.grounded = false;
    w.body->sprungMassesDirty = true;
}

bool PhysicsWorld::GetGroundHit(WheelId id, WheelHit& hit) const {
    const WheelRecord& w = s_->Wheel(id, "GetGroundHit");
    // A wheel on a body outside the world may still have its old grounded flag, hence the second
    // test. On false, `hit` is left as it was.
    if (!w.grounded || !w.body->inWorld) return false;
    hit = w.hit;
    return true;
}

bool PhysicsWorld::IsGrounded(WheelId id) const {
    const WheelRecord& w = s_->Wheel(id, "IsGrounded");
    return w.grounded && w.body->inWorld;
}

float PhysicsWorld::GetRpm(WheelId id) const {
    // omega is in radians per second: 10 gives 600 / 6.283, about 95.5 turns a minute.
    return s_->Wheel(id, "GetRpm").omega * 60.0f / (2.0f * kPi);
}

float PhysicsWorld::GetSprungMass(WheelId id) const {
    WheelRecord& w = s_->Wheel(id, "GetSprungMass");
    // Worked out on demand for the whole body; a const method can do so since the records are
    // reached through a pointer.
    if (w.body->sprungMassesDirty) WheelSolver::ComputeSprungMasses(*w.body);
    return w.sprungMass;
}

void PhysicsWorld::GetWheelWorldPose(WheelId id, Vector3& position, Quaternion& rotation) const {
    const WheelRecord& w = s_->Wheel(id, "GetWheelWorldPose");
    btVector3 p;
    btQuaternion r;
    WheelSolver::WorldPose(w, p, r);
    position = FromBt(p);
    rotation = FromBt(r);
}

BodyId PhysicsWorld::GetWheelBody(WheelId id) const {
    return s_->Wheel(id, "GetWheelBody").body->id;
}

}  // namespace quill
