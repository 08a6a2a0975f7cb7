/*
 * Builds six-degree-of-freedom joints between a body and either another body or the world, and
 * keeps them in step with their settings. A joint is described by two frames, one in each body's
 * object space. Connect is the central path: it detaches the joint, links it to the new body,
 * places the connected frame, builds a fresh Bullet constraint and lets UpdateJointPresence decide
 * whether that enters the world. Each joint is also listed in the joints of the bodies it links,
 * and those lists must change together with the record.
 */
#include "engine/physics/PhysicsWorldState.h"

namespace quill {
namespace {

constexpr float kDegToRad = 0.01745329252f;

// Makes an orthonormal basis by keeping the main axis and removing its share from the secondary
// one. Axis (1, 0, 0) with secondary (1, 1, 0) gives y = (0, 1, 0) and z = (0, 0, 1).
btMatrix3x3 JointBasis(const JointDesc& d) {
    btVector3 x = ToBt(d.axis);
    if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 y = ToBt(d.secondaryAxis);
    y -= x * x.dot(y);
    if (y.length2() < 1e-12f) {
        // The secondary axis was zero or parallel to the main one, so take a world axis that
        // cannot be parallel to it. For a main axis of (0, 1, 0) this picks (0, 0, 1).
        y = std::fabs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
        y -= x * x.dot(y);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    // btMatrix3x3 takes its elements row by row, so the three axes end up as columns and the
    // matrix turns joint space into body space.
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// How much an angular axis may turn, in radians; the least free one goes in the middle of the
// Euler order, where Bullet's six-dof joint keeps its angle within a quarter turn.
float AngularRange(JointMotion motion, float lo, float hi) {
    if (motion == JointMotion::Locked) return 0;
    // More than a full turn of about 6.28, so a free axis ranks above one limited to ±180 degrees.
    if (motion == JointMotion::Free) return 100;
    return std::fabs(hi - lo);
}

}  // namespace

void PhysicsWorld::State::ComputeConnectedFrame(JointRecord& j) {
    const btTransform bodyPose = ObjectPose(*j.body);
    const btTransform connectedPose = ObjectPoseOf(j.connected);
    if (j.desc.autoConfigureConnectedAnchor) {
        // Makes both frames coincide in the world at this moment. Without rotation, a body at (5,
        // 0, 0) with anchor (1, 0, 0) and a connected body at (2, 0, 0) give (4, 0, 0). With no
        // connected body its pose is the identity, so the result is a world frame.
        j.frameInConnected = connectedPose.inverse() * (bodyPose * j.frameInBody);
    } else {
        // The joint's rest orientation is the one the bodies have when connected.
        const btMatrix3x3 basis =
            connectedPose.getBasis().transpose() * bodyPose.getBasis() * j.frameInBody.getBasis();
        j.frameInConnected = btTransform(basis, ToBt(j.desc.connectedAnchor));
    }
}

// Assigning j.constraint destroys the previous constraint, so that one must already be out of the
// world; Connect sees to this.
void PhysicsWorld::State::BuildConstraint(JointRecord& j) {
    const JointDesc& d = j.desc;
    const float lowX = d.lowAngularXLimit * kDegToRad;
    const float highX = d.highAngularXLimit * kDegToRad;
    const float limY = d.angularYLimit * kDegToRad;
    const float limZ = d.angularZLimit * kDegToRad;
    const float range[3] = {AngularRange(d.angularXMotion, lowX, highX),
                            AngularRange(d.angularYMotion, -limY, limY),
                            AngularRange(d.angularZMotion, -limZ, limZ)};
    // On a tie the first axis wins. With X limited to ±40 degrees (1.40), Y locked (0) and Z free
    // (100), Y is the middle axis and the order is RO_XYZ.
    const int middle = int(std::min_element(range, range + 3) - range);
    const RotateOrder order = middle == 0 ? RO_YXZ : middle == 1 ? RO_XYZ : RO_XZY;

    btRigidBody& a = j.connected ? *j.connected->rb : btTypedConstraint::getFixedBody();
    // Bullet measures constraint frames from the centre of mass, while the stored frames use the
    // object's origin. With the centre at (0, 1, 0), an anchor at (0, 3, 0) becomes (0, 2, 0).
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
            // The absolute value keeps low below high. Bullet reads a low limit above the high one
            // as a free axis, which is what the (1, -1) below is for, and equal limits as a locked
            // one.
            c.setLimit(i, -std::fabs(d.linearLimit), std::fabs(d.linearLimit));
        } else {
            c.setLimit(i, 1, -1);
        }
    }
    const JointMotion angular[3] = {d.angularXMotion, d.angularYMotion, d.angularZMotion};
    const float lo[3] = {std::min(lowX, highX), -std::fabs(limY), -std::fabs(limZ)};
    const float hi[3] = {std::max(lowX, highX), std::fabs(limY), std::fabs(limZ)};
    for (int i = 0; i < 3; ++i) {
        float l = lo[i], h = hi[i];
        if (i == middle) {
            // Bullet's middle Euler angle only works within a quarter turn.
            l = std::max(l, -physics_world::kPi * 0.49f);
            // 0.49 pi is 88.2 degrees, so a middle axis limited to ±120 degrees is held to ±88.2.
            h = std::min(h, physics_world::kPi * 0.49f);
        }
        if (angular[i] == JointMotion::Locked) {
            c.setLimit(3 + i, 0, 0);
        } else if (angular[i] == JointMotion::Limited) {
            c.setLimit(3 + i, l, h);
        } else {
            c.setLimit(3 + i, 1, -1);
        }
    }
    // Indices 0 to 2 are linear and 3 to 5 angular; Y and Z rotation share one drive.
    const JointDrive* drives[6] = {&d.xDrive,        &d.yDrive,         &d.zDrive,
                                   &d.angularXDrive, &d.angularYZDrive, &d.angularYZDrive};
    for (int i = 0; i < 6; ++i) {
        const bool on = drives[i]->spring > 0 || drives[i]->damper > 0;
        c.enableSpring(i, on);
        if (on) {
            c.setStiffness(i, drives[i]->spring);
            c.setDamping(i, drives[i]->damper);
            c.setEquilibriumPoint(i, 0);
        }
    }
}

// Moves the frames of an existing constraint without rebuilding it, as needed when a centre of
// mass shifts. The products must match those in BuildConstraint.
void PhysicsWorld::State::RefreshJointFrames(JointRecord& j) {
    if (!j.constraint) return;
    j.constraint->setFrames(ComOffset(j.connected) * j.frameInConnected,
                            ComOffset(j.body) * j.frameInBody);
}

bool PhysicsWorld::State::JointBelongsInWorld(const JointRecord& j) const {
    return j.desc.enabled && j.body->desc.enabled && (!j.connected || j.connected->desc.enabled);
}

void PhysicsWorld::State::UpdateJointPresence(JointRecord& j) {
    const bool want = JointBelongsInWorld(j);
    if (want == j.inWorld) return;
    if (want) {
        // Bullet's flag means "disable collisions between the linked bodies", hence the negation.
        world->addConstraint(j.constraint.get(), !j.desc.enableCollision);
        // A sleeping body would not react to its new joint until something else woke it.
        j.body->rb->activate(true);
        if (j.connected) j.connected->rb->activate(true);
    } else {
        world->removeConstraint(j.constraint.get());
    }
    j.inWorld = want;
}

// `keepWorldFrame`: the old connected body is going away; hold the joint where its
// connected frame is now instead of re-placing it.
void PhysicsWorld::State::Connect(JointRecord& j, BodyRecord* connected, bool keepWorldFrame) {
    // Must run while j.connected is still the old body. The result is a world-space frame, so it
    // fits only when the new connected body is null.
    if (keepWorldFrame) j.frameInConnected = ObjectPoseOf(j.connected) * j.frameInConnected;
    if (j.inWorld) {
        world->removeConstraint(j.constraint.get());
        j.inWorld = false;
    }
    if (j.connected) std::erase(j.connected->joints, &j);
    j.connected = connected;
    j.desc.connectedBody = connected ? connected->id : kNoId;
    if (connected) connected->joints.push_back(&j);
    // Reads j.connected, so it has to follow the relinking above.
    if (!keepWorldFrame) ComputeConnectedFrame(j);
    BuildConstraint(j);
    UpdateJointPresence(j);
}

// Removing the record comes last because it ends the life of j, which must not be used afterwards.
// Both bodies' joints lists shrink here, so a caller must not be iterating over one of them.
void PhysicsWorld::State::DestroyJoint(JointRecord& j) {
    if (j.inWorld) world->removeConstraint(j.constraint.get());
    j.inWorld = false;
    std::erase(j.body->joints, &j);
    if (j.connected) std::erase(j.connected->joints, &j);
    joints.Remove(j.id);
}

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
    State& s = *s_;
    BodyRecord& body = s.Body(desc.body, "CreateJoint");
    BodyRecord* connected =
        desc.connectedBody == kNoId ? nullptr : &s.Body(desc.connectedBody, "CreateJoint");
    if (connected == &body) {
        throw PhysicsError("PhysicsWorld::CreateJoint: JointDesc.connectedBody is the body itself");
    }
    // All checks come before the record is inserted, so a throw here leaves the world unchanged.
    RequireFinite(desc.anchor, "CreateJoint", "JointDesc.anchor");
    RequireFinite(desc.connectedAnchor, "CreateJoint", "JointDesc.connectedAnchor");
    auto owned = std::make_unique<JointRecord>();
    JointRecord& j = *owned;
    j.desc = desc;
    j.body = &body;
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
    // Connect overwrites j.connected, so the old body has to be remembered to be touched
    // afterwards.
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
    j.desc.enabled = enabled;
    s_->UpdateJointPresence(j);
    s_->TouchBody(*j.body);
    if (j.connected) s_->TouchBody(*j.connected);
}

const JointDesc& PhysicsWorld::GetJointDesc(JointId id) const {
    return s_->Joint(id, "GetJointDesc").desc;
}

// Both anchors are returned in world space. They part when the joint allows linear movement or the
// solver leaves some error. Without a connected body the second is a fixed world point.
void PhysicsWorld::GetJointAnchors(JointId id, Vector3& anchor, Vector3& connectedAnchor) const {
    const JointRecord& j = s_->Joint(id, "GetJointAnchors");
    anchor = FromBt(State::ObjectPose(*j.body) * j.frameInBody.getOrigin());
    connectedAnchor = FromBt(State::ObjectPoseOf(j.connected) * j.frameInConnected.getOrigin());
}

}  // namespace quill
