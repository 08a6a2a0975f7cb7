#pragma once

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <memory>
#include <vector>

#include "engine/physics/BodyDesc.h"
#include "engine/physics/ObjectTag.h"
#include "engine/physics/PhysicsIds.h"

namespace quill {

struct ColliderRecord;
struct JointRecord;
struct WheelRecord;

struct BodyRecord {
    BodyId id = kNoId;
    BodyDesc desc;  // current settings; position/rotation only as created
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;  // several solids, or one that is off-centre
    std::unique_ptr<btEmptyShape> empty;        // while the body has no solid collider
    std::vector<ColliderRecord*> attached;      // every collider on the body, in creation order
    std::vector<ColliderRecord*> solids;        // enabled solid ones: compound child order
    std::vector<ColliderRecord*> triggers;      // trigger ones, enabled or not
    std::vector<WheelRecord*> wheels;
    std::vector<JointRecord*> joints;  // on this body or connected to it
    ObjectTag tag;
    btVector3 com{0, 0, 0};      // centre of mass, body space
    btVector3 inertia{1, 1, 1};  // principal moments, whatever the kinematic flag
    bool inWorld = false;
    // The pose last given and Bullet's transform right after: while Bullet has not moved the
    // body, the given numbers are handed back unchanged.
    Vector3 givenPosition{0.0f, 0.0f, 0.0f};
    Quaternion givenRotation = Quaternion::identity();
    btTransform givenTransform = btTransform::getIdentity();
    btTransform previous = btTransform::getIdentity();  // before the last step
    btVector3 preStepVelocity{0, 0, 0};
    bool sprungMassesDirty = true;
    // What GetPosition and GetRotation read, as PoseVersion last saw it, and its version.
    btTransform seenWorld, seenGiven;
    btVector3 seenCom;
    Vector3 seenGivenPosition;
    Quaternion seenGivenRotation;
    std::uint64_t poseVersion = 0;
};

}  // namespace quill
