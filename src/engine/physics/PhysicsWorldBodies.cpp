/*
 * Creates, moves, configures and destroys rigid bodies on top of Bullet. Calls look up a
 * BodyRecord by id; it pairs the caller's settings in desc with the btRigidBody derived from them,
 * so setters for settings write desc first and then re-derive through ApplyBodySettings, ApplyMass
 * or RebuildBody. Bullet works at the centre of mass while callers work with the owner's pose, and
 * com links the two. The last pose a caller gave is kept beside the transform made from it, so it
 * can be read back exactly. Changes of shape, kind or filter take the body out of the world and
 * put it back.
 */
#include "engine/physics/PhysicsWorldState.h"

namespace quill {
namespace {

// Exact comparison with no tolerance: a transform that is off by one rounding step counts as not
// identity, and RebuildBody then takes the compound path, which handles it as well.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin() == btVector3(0, 0, 0) && t.getBasis() == btMatrix3x3::getIdentity();
}

// Drag d scales velocity by 1 / (1 + d * dt) per step; Bullet damps by (1 - b)^dt.
float DragToDamping(float drag, float dt) {
    // Solving (1 - b)^dt = 1 / (1 + d * dt) gives b = 1 - (1 + d * dt)^(-1 / dt). With d = 1 and
    // dt = 0.02 that is 1 - 1.02^-50, about 0.63, and 0.37^0.02 is back at about 1 / 1.02. The
    // clamp keeps b in the 0 to 1 range Bullet expects.
    if (drag <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

void ValidateBody(const BodyDesc& d, const char* call) {
    const std::string where = std::string("PhysicsWorld::") + call + ": BodyDesc.";
    // The tests are written as !(x > 0) and !(x >= 0) so that NaN, which fails every ordering
    // comparison, is rejected too.
    if (!(d.mass > 0) || !std::isfinite(d.mass)) throw PhysicsError(where + "mass must be > 0");
    if (!(d.drag >= 0)) throw PhysicsError(where + "drag must be >= 0");
    if (!(d.angularDrag >= 0)) throw PhysicsError(where + "angularDrag must be >= 0");
    RequireFinite(d.position, call, "BodyDesc.position");
    RequireFinite(d.centerOfMass, call, "BodyDesc.centerOfMass");
    RequireLayer(d.layer, call);
}

}  // namespace

// Does not check inWorld, so the body must be out of the world on entry; callers that re-enter a
// body go through RemoveBodyFromWorld first. Bullet reads the body's flags while adding it, so
// kind and gravity flags have to be set by then.
void PhysicsWorld::State::AddBodyToWorld(BodyRecord& b) {
    // A body with no enabled solid gets group 0 and mask 0, which match nothing: it still moves,
    // but the filter gives it no pairs. Layer 3 would give group 8.
    const bool solid = !b.solids.empty();
    const int group = solid ? int(1u << b.desc.layer) : 0;
    const int mask = solid ? int(filter.Mask(b.desc.layer)) : 0;
    world->addRigidBody(b.rb.get(), group, mask);
    b.inWorld = true;
}

void PhysicsWorld::State::RemoveBodyFromWorld(BodyRecord& b) {
    // Makes removal harmless on a body that is already out, which RebuildBody relies on for
    // disabled bodies.
    if (!b.inWorld) return;
    world->removeRigidBody(b.rb.get());
    b.inWorld = false;
}

bool PhysicsWorld::State::NeverSleeps(const BodyRecord& b) const {
    return b.desc.isKinematic || b.desc.neverSleep || !b.wheels.empty();
}

// Flags, gravity, damping, freezes and sleep from the body's settings.
void PhysicsWorld::State::ApplyBodySettings(BodyRecord& b) {
    // Re-derives everything from desc and can be run again after a change to one setting. It needs
    // settings.fixedDeltaTime, because damping is computed for one step length.
    btRigidBody& rb = *b.rb;
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.desc.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    // The flag matters as well as the value: Bullet overwrites a body's gravity with the world's
    // when the body is added, unless BT_DISABLE_WORLD_GRAVITY is set.
    if (b.desc.useGravity && !b.desc.isKinematic) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(world->getGravity());
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    const float dt = settings.fixedDeltaTime;
    rb.setDamping(DragToDamping(b.desc.drag, dt), DragToDamping(b.desc.angularDrag, dt));
    const std::uint8_t c = b.desc.constraints;
    // A factor of 0 on an axis cancels forces and impulses along it; 1 lets them through. Freezing
    // X and Z gives (0, 1, 0).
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
    // forceActivationState is needed because setActivationState refuses to leave
    // DISABLE_DEACTIVATION. The second branch touches only bodies that were held awake, so a
    // sleeping body stays asleep when, say, its drag changes.
    if (NeverSleeps(b)) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (rb.getActivationState() == DISABLE_DEACTIVATION) {
        rb.forceActivationState(ACTIVE_TAG);
    }
    // Tag flags are rebuilt here so they follow a change between kinematic and dynamic. Triggers
    // on the body carry kHasBody but not kDynamic.
    b.tag.flags = ObjectTag::kHasBody | (b.desc.isKinematic ? 0 : ObjectTag::kDynamic);
    for (ColliderRecord* t : b.triggers) t->tag.flags = ObjectTag::kTrigger | ObjectTag::kHasBody;
}

void PhysicsWorld::State::ApplyMass(BodyRecord& b, const std::vector<ShapeBuilder::Part>& parts) {
    // Uses b.com, so the centre of mass must be final before this call. The inertia is kept for
    // kinematic bodies too, although Bullet is given mass 0 for them; GetInertiaTensor reads this
    // copy.
    b.inertia = ShapeBuilder::Inertia(parts, b.desc.mass, b.com);
    if (b.desc.isKinematic) {
        b.rb->setMassProps(0, btVector3(0, 0, 0));
        // setMassProps marks massless bodies static; kinematic ones must stay in the list
        // of moving bodies so Bullet derives their velocity from their moves.
        b.rb->setCollisionFlags((b.rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        b.rb->setMassProps(b.desc.mass, b.inertia);
    }
    // setMassProps changes the local inertia only; the world-space inverse that torques use has to
    // be refreshed from it and the current rotation.
    b.rb->updateInertiaTensor();
}

// The parts borrow raw shape pointers from the collider records, so use them before any of those
// colliders is destroyed. Reflects b.solids, which RebuildBody refreshes.
std::vector<ShapeBuilder::Part> PhysicsWorld::State::Parts(const BodyRecord& b) const {
    std::vector<ShapeBuilder::Part> parts;
    parts.reserve(b.solids.size());
    for (const ColliderRecord* c : b.solids) {
        parts.push_back({c->shape.get(), c->local, ShapeBuilder::Volume(c->desc)});
    }
    return parts;
}

// A teleport: no interpolation across it, no velocity derived from it.
void PhysicsWorld::State::SetComTransform(BodyRecord& b, const btTransform& t) {
    // Leaves velocity and the given pose alone; SetPose updates those itself. Setting the
    // interpolation transform equal to the world transform leaves Bullet no difference to turn
    // into velocity for a kinematic body.
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    b.rb->updateInertiaTensor();
    b.previous = t;
}

// After the solids, the mass or the centre of mass changed: new shape, inertia and joint
// frames, the owner's pose unchanged.
void PhysicsWorld::State::RebuildBody(BodyRecord& b) {
    // Read the owner's pose before com changes, since it is worked out from the body's transform
    // and the old com.
    const btTransform pose = ObjectPose(b);
    // If the body still sits exactly where the caller put it, givenTransform is moved along with
    // the new com below, so GetPosition goes on returning the caller's own numbers.
    const bool keepGiven = b.rb->getWorldTransform() == b.givenTransform;
    const bool wasIn = b.inWorld;
    // The shape is replaced while the body is out of the world, so no broadphase entry or cached
    // contact refers to the old one. Adding it again also recomputes the group, which depends on
    // whether any solids are left.
    RemoveBodyFromWorld(b);

    b.solids.clear();
    for (ColliderRecord* c : b.attached) {
        if (!c->desc.isTrigger && c->desc.enabled) b.solids.push_back(c);
    }
    const std::vector<ShapeBuilder::Part> parts = Parts(b);
    b.com = b.desc.autoCenterOfMass ? ShapeBuilder::Centroid(parts) : ToBt(b.desc.centerOfMass);

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = emptyShape.get();
    // A lone solid that sits unrotated at the centre of mass needs no wrapper, so its own shape is
    // used. With com (0, 1, 0) and the collider at (0, 1, 0) the product is identity; at (0, 2, 0)
    // it is not, and a compound is built.
    if (b.solids.size() == 1 && IsIdentity(Offset(-b.com) * b.solids[0]->local)) {
        shape = b.solids[0]->shape.get();
    } else if (!b.solids.empty()) {
        // The first argument asks Bullet for a bounding-volume tree over the children, used from
        // nine solids up; the second reserves room for them.
        compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, int(b.solids.size()));
        for (ColliderRecord* c : b.solids) {
            // Children are shifted by -com because the origin of a Bullet body is its centre of
            // mass.
            compound->addChildShape(Offset(-b.com) * c->local, c->shape.get());
        }
        shape = compound.get();
    }
    // Point the body at the new shape before the assignment to b.compound frees the old compound.
    b.rb->setCollisionShape(shape);
    b.compound = std::move(compound);
    // A Bullet body has one friction and one restitution, so the first enabled solid in order of
    // attachment decides for the whole body. With no solids the old values stay.
    if (!b.solids.empty()) {
        b.rb->setFriction(b.solids[0]->desc.friction);
        b.rb->setRestitution(b.solids[0]->desc.bounciness);
    }
    ApplyMass(b, parts);
    // The owner stays put and the centre of mass moves: an owner at (5, 0, 0) without rotation and
    // a new com of (0, 1, 0) put the Bullet body at (5, 1, 0).
    const btTransform com = pose * Offset(b.com);
    b.rb->setWorldTransform(com);
    b.rb->setInterpolationWorldTransform(com);
    b.rb->updateInertiaTensor();
    b.previous = com;
    if (keepGiven) b.givenTransform = com;
    b.sprungMassesDirty = true;
    if (wasIn) AddBodyToWorld(b);
    // Runs last, when com and the body's transform are final.
    for (JointRecord* j : b.joints) RefreshJointFrames(*j);
}

// Places a trigger at its body's pose times its local pose. A trigger outside the world gets the
// transform too, but has no bounds to update; colliders without a body are left as they are.
void PhysicsWorld::State::SyncTrigger(ColliderRecord& c) {
    if (!c.body) return;
    c.object->setWorldTransform(ObjectPose(*c.body) * c.local);
    if (c.inWorld) world->updateSingleAabb(c.object.get());
}

// Moves the body, its triggers and its joints in or out of the world together. Solids need no step
// of their own on entry, as they are part of the body's shape. The caller sets desc.enabled, and
// must not pass true for a body already in the world.
void PhysicsWorld::State::SetBodyPresence(BodyRecord& b, bool present) {
    if (present) {
        AddBodyToWorld(b);
        for (ColliderRecord* t : b.triggers) {
            if (t->desc.enabled) {
                // Sync before adding, so the trigger enters the broadphase at the body's current
                // place.
                SyncTrigger(*t);
                AddColliderObject(*t);
            }
        }
    } else {
        // Covers solids as well as triggers, since recorded pairs are kept by collider id whether
        // or not the collider has a Bullet object.
        for (ColliderRecord* c : b.attached) Forget(*c);
        for (ColliderRecord* t : b.triggers) RemoveColliderObject(*t);
        RemoveBodyFromWorld(b);
    }
    for (JointRecord* j : b.joints) UpdateJointPresence(*j);
}

// Re-enters the body and its triggers so the broadphase sees new groups and masks.
void PhysicsWorld::State::RefreshBodyFilters(BodyRecord& b) {
    if (!b.desc.enabled) return;
    RemoveBodyFromWorld(b);
    AddBodyToWorld(b);
    for (ColliderRecord* t : b.triggers) {
        // A negative layer in the desc means the body's layer. It is resolved before
        // AddColliderObject turns t->layer into a group bit.
        if (t->desc.layer < 0) t->layer = b.desc.layer;
        if (t->inWorld) {
            RemoveColliderObject(*t);
            AddColliderObject(*t);
        }
    }
}

void PhysicsWorld::State::TouchBody(BodyRecord& b) {
    // activate also restarts Bullet's idle timer, and it leaves a body in DISABLE_DEACTIVATION as
    // it is.
    if (!b.desc.isKinematic) b.rb->activate(true);
}

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    ValidateBody(desc, "CreateBody");
    State& s = *s_;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& b = *owned;
    b.desc = desc;
    // There is no motion state, so the body's world transform is the one place its pose is read
    // from and written to. The shared empty shape stands in until a solid is attached, because
    // addRigidBody skips a body without a shape.
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, s.emptyShape.get());
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setSleepingThresholds(0.1f, 0.1f);
    // The user pointer leads from a Bullet object back to its record. The record is on the heap,
    // so b and &b.tag stay good when the owning pointer moves into bodies.
    b.rb->setUserPointer(&b.tag);
    b.tag.body = &b;
    b.id = s.bodies.Insert(std::move(owned));
    // With no colliders yet there is nothing to take a centroid of, so an automatic centre of mass
    // starts at the owner's origin; attaching a solid recomputes it.
    b.com = desc.autoCenterOfMass ? btVector3(0, 0, 0) : ToBt(desc.centerOfMass);
    s.ApplyBodySettings(b);
    s.ApplyMass(b, {});
    const btTransform t = ToBt(desc.position, desc.rotation) * Offset(b.com);
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    b.rb->updateInertiaTensor();
    // previous equals the start pose, so the first interpolated frame does not sweep in from the
    // origin.
    b.previous = t;
    b.givenPosition = desc.position;
    b.givenRotation = desc.rotation;
    b.givenTransform = t;
    if (desc.enabled) s.SetBodyPresence(b, true);
    return b.id;
}

// Takes things down in order of dependence: joints, wheels, collider objects, the body in the
// world, collider records, and the body record last.
void PhysicsWorld::DestroyBody(BodyId id) {
    State& s = *s_;
    BodyRecord& b = s.Body(id, "DestroyBody");
    // Walks a copy so that changes to b.joints made inside the loop cannot upset the iteration.
    // Joints held by this body are destroyed; those held by another body survive, connected to no
    // body.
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
    // The body has to leave the world before the collider records go, as its collision shape may
    // be a collider's own shape or a compound that points at them.
    s.RemoveBodyFromWorld(b);
    for (ColliderRecord* c : attached) s.colliders.Remove(c->id);
    s.bodies.Remove(id);
}

bool PhysicsWorld::IsBody(BodyId id) const {
    return s_->bodies.Get(id) != nullptr;
}

void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
    BodyRecord& b = s_->Body(id, "SetBodyEnabled");
    // Returning on no change also keeps SetBodyPresence from adding a body that is already in the
    // world.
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
    // While the transform is untouched since it was given, return the caller's own numbers. Going
    // through com and back would add rounding, and a rotation could return with its sign flipped.
    if (b.rb->getWorldTransform() == b.givenTransform) return b.givenPosition;
    return FromBt(State::ObjectPose(b).getOrigin());
}

Quaternion PhysicsWorld::GetRotation(BodyId id) const {
    const BodyRecord& b = s_->Body(id, "GetRotation");
    if (b.rb->getWorldTransform() == b.givenTransform) return b.givenRotation;
    return FromBt(b.rb->getWorldTransform().getRotation());
}

// The same numbers as GetPosition and GetRotation, for one look-up.
void PhysicsWorld::GetPose(BodyId id, Vector3& position, Quaternion& rotation) const {
    const BodyRecord& b = s_->Body(id, "GetPose");
    if (b.rb->getWorldTransform() == b.givenTransform) {
        position = b.givenPosition;
        rotation = b.givenRotation;
        return;
    }
    position = FromBt(State::ObjectPose(b).getOrigin());
    rotation = FromBt(b.rb->getWorldTransform().getRotation());
}

namespace {
// As bytes: -0 and 0 read back differently. Copies carry the padding lane too, so a value
// copied and left alone compares equal.
template <class T>
bool SameBytes(const T& a, const T& b) {
    // Whole 32-bit words are needed for the comparison below. memcpy gives their bits without
    // breaking aliasing rules, and a NaN equals itself here, unlike with ==.
    static_assert(sizeof(T) % sizeof(std::uint32_t) == 0);
    constexpr std::size_t n = sizeof(T) / sizeof(std::uint32_t);
    std::uint32_t x[n], y[n];
    std::memcpy(x, static_cast<const void*>(&a), sizeof(T));
    std::memcpy(y, static_cast<const void*>(&b), sizeof(T));
    std::uint32_t differ = 0;
    for (std::size_t i = 0; i < n; ++i) differ |= x[i] ^ y[i];
    return differ == 0;
}
}  // namespace

// Returns a number that stays the same while the values GetPose is computed from keep their bytes.
// Changes are found by comparing with the snapshot of the last call, so a body that moved and came
// back to identical bytes in between keeps its version. 0 marks a record that has not been asked
// yet.
std::uint64_t PhysicsWorld::PoseVersion(BodyId id) const {
    State& s = *s_;
    BodyRecord& b = s.Body(id, "PoseVersion");
    const btTransform& world = b.rb->getWorldTransform();
    if (b.poseVersion != 0 && SameBytes(world, b.seenWorld) &&
        SameBytes(b.givenTransform, b.seenGiven) && SameBytes(b.com, b.seenCom) &&
        SameBytes(b.givenPosition, b.seenGivenPosition) &&
        SameBytes(b.givenRotation, b.seenGivenRotation))
        return b.poseVersion;
    b.seenWorld = world;
    b.seenGiven = b.givenTransform;
    b.seenCom = b.com;
    b.seenGivenPosition = b.givenPosition;
    b.seenGivenRotation = b.givenRotation;
    // From one counter, so a new body never repeats an old one's.
    b.poseVersion = ++s.poseVersions;
    return b.poseVersion;
}

// Teleports the body, whatever its kind. With zeroVelocity false it carries on from the new place
// at its old speed.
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
    // Bounds and triggers are refreshed at once, so queries made before the next step already use
    // the new place.
    if (b.inWorld) s.world->updateSingleAabb(b.rb.get());
    for (ColliderRecord* t2 : b.triggers) s.SyncTrigger(*t2);
    s.TouchBody(b);
}

void PhysicsWorld::MovePose(BodyId id, const Vector3& position, const Quaternion& rotation) {
    RequireFinite(position, "MovePose", "position");
    State& s = *s_;
    BodyRecord& b = s.Body(id, "MovePose");
    if (!b.desc.isKinematic) {
        SetPose(id, position, rotation, false);
        return;
    }
    // Only the target moves: Bullet turns the difference into the body's velocity next step.
    const btTransform t = ToBt(position, rotation) * Offset(b.com);
    // The interpolation transform and previous keep the old pose on purpose: a target 0.1 away
    // with a step of 0.02 becomes a velocity of 5. GetPosition reports the target straight away,
    // since givenTransform matches.
    b.rb->setWorldTransform(t);
    b.givenPosition = position;
    b.givenRotation = rotation;
    b.givenTransform = t;
}

void PhysicsWorld::GetInterpolatedPose(BodyId id, float alpha, Vector3& position,
                                       Quaternion& rotation) const {
    const BodyRecord& b = s_->Body(id, "GetInterpolatedPose");
    const btTransform& now = b.rb->getWorldTransform();
    // At the end of the step, or with no movement, GetPose gives the exact numbers without a
    // blend.
    if (!b.desc.interpolate || alpha >= 1.0f || b.previous == now) {
        GetPose(id, position, rotation);
        return;
    }
    const float t = std::max(alpha, 0.0f);
    // Blends the centre of mass and only then steps back to the owner's origin, so a spinning body
    // turns about its centre of mass between steps. From x = 0 to x = 4 at alpha 0.25 the centre
    // is at x = 1.
    btTransform mixed(b.previous.getRotation().slerp(now.getRotation(), t),
                      b.previous.getOrigin().lerp(now.getOrigin(), t));
    mixed = mixed * Offset(-b.com);
    position = FromBt(mixed.getOrigin());
    rotation = FromBt(mixed.getRotation());
}

Vector3 PhysicsWorld::GetVelocity(BodyId id) const {
    return FromBt(s_->Body(id, "GetVelocity").rb->getLinearVelocity());
}

// This is the velocity of the centre of mass; other points of a turning body differ, see
// GetPointVelocity.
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
    // Despite the Bullet name, the argument is an offset from the centre of mass in world axes.
    // The result is v + w x r: spin (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
    return FromBt(
        b.rb->getVelocityInLocalPoint(ToBt(worldPoint) - b.rb->getCenterOfMassPosition()));
}

void PhysicsWorld::AddForce(BodyId id, const Vector3& force, ForceMode mode) {
    RequireFinite(force, "AddForce", "force");
    BodyRecord& b = s_->Body(id, "AddForce");
    if (b.desc.isKinematic) return;  // kinematic bodies move only where they are told
    btRigidBody& rb = *b.rb;
    const btVector3 f = ToBt(force);
    // Force and Acceleration build up until the next step; Impulse and VelocityChange alter
    // velocity now. For mass 4 and f = (0, 6, 0), Force accelerates by 1.5 and Acceleration by 6,
    // while Impulse adds 1.5 to the velocity and VelocityChange adds 6.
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
            // Writing velocity directly bypasses the linear factor that Bullet applies to
            // impulses, so frozen axes are masked here.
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
    // Lever arm from the centre of mass in world axes. A force (0, 10, 0) at arm (2, 0, 0) also
    // gives a torque of (0, 0, 20).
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
            // The mass cancels for the linear part, which changes by f; the spin still depends on
            // the inertia.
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
            rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
    // A sleeping body is not integrated, so without this the torque would have no effect.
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
    // Bodies that are held awake keep their velocity too: the return comes before it is cleared,
    // since Bullet would ignore the request to sleep.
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
    // The centre of mass does not depend on the total mass, so new inertia is enough and the shape
    // need not be rebuilt.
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
    // Leaves the world under the old kind, because Bullet sorts bodies by kind when they are
    // added.
    s.RemoveBodyFromWorld(b);
    b.desc.isKinematic = kinematic;
    // desc is written first, as both calls read it. ApplyMass comes before the settings so that
    // setGravity finds the real mass on a body turning dynamic; at mass 0 it could not work out
    // the force.
    s.ApplyMass(b, s.Parts(b));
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
    // A sleeping body would otherwise hang where it is after gravity is switched on.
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
    // Forgets the older pose, so switching interpolation on does not blend from a stale one.
    b.previous = b.rb->getWorldTransform();
}

bool PhysicsWorld::GetNeverSleep(BodyId id) const {
    return s_->Body(id, "GetNeverSleep").desc.neverSleep;
}

void PhysicsWorld::SetNeverSleep(BodyId id, bool neverSleep) {
    BodyRecord& b = s_->Body(id, "SetNeverSleep");
    b.desc.neverSleep = neverSleep;
    // Turning it on wakes a sleeping body. Turning it off has no effect on sleep while the body is
    // kinematic or has wheels, see NeverSleeps.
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
    // Ends automatic placement until ResetCenterOfMass; otherwise the next rebuild would replace
    // this value with the centroid.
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

}  // namespace quill
