#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WheelDesc.h"
#include "engine/physics/WheelHit.h"

namespace quill {

// The physics scene on Bullet: bodies, colliders, triggers, joints, raycast wheels and queries,
// addressed by ids. It knows nothing of game objects; the component layer keeps the ids and
// sets `owner`/`user` tags to find its components again in the listener's calls.
//
// Poses are the owner's pivot (not the centre of mass). Calls with an id that does not exist
// throw PhysicsError, as do bad settings. Calls made from inside listener callbacks are allowed,
// except Step.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One simulation step of `dt` seconds (the caller's loop owns the accumulator), then the
    // trigger and collision calls for it.
    void Step(float dt);
    void SetListener(PhysicsListener* listener);
    void SetGravity(const Vector3& gravity);
    Vector3 Gravity() const;
    std::uint64_t StepCount() const;

    // Layer matrix: layers that do not collide never touch, trigger or block each other's
    // wheels. All pairs collide at first.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    // --- bodies
    BodyId CreateBody(const BodyDesc& desc);
    // Takes its colliders, wheels and the joints on it along; joints connected to it are held
    // to the world from then on.
    void DestroyBody(BodyId body);
    bool IsBody(BodyId body) const;
    // A disabled body leaves the world with its colliders, wheels and joints.
    void SetBodyEnabled(BodyId body, bool enabled);
    bool IsBodyEnabled(BodyId body) const;

    Vector3 GetPosition(BodyId body) const;
    Quaternion GetRotation(BodyId body) const;
    void GetPose(BodyId body, Vector3& position, Quaternion& rotation) const;  // both at once
    // Differs from any value it gave before (for any body) once GetPosition or GetRotation may
    // read differently: a step moved the body, or it was placed, moved or rebuilt.
    std::uint64_t PoseVersion(BodyId body) const;
    // Teleport; with `zeroVelocity` the body also stops.
    void SetPose(BodyId body, const Vector3& position, const Quaternion& rotation,
                 bool zeroVelocity = false);
    // Kinematic bodies: where to be at the end of the next step (they push what is in the way).
    // Dynamic bodies: teleport, velocity kept.
    void MovePose(BodyId body, const Vector3& position, const Quaternion& rotation);
    // Between the pose before the last step (alpha 0) and after it (alpha 1) for interpolated
    // bodies; the current pose for the others.
    void GetInterpolatedPose(BodyId body, float alpha, Vector3& position,
                             Quaternion& rotation) const;

    Vector3 GetVelocity(BodyId body) const;
    void SetVelocity(BodyId body, const Vector3& velocity);
    Vector3 GetAngularVelocity(BodyId body) const;  // rad/s, world axes
    void SetAngularVelocity(BodyId body, const Vector3& velocity);
    Vector3 GetPointVelocity(BodyId body, const Vector3& worldPoint) const;
    void AddForce(BodyId body, const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId body, const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, const Vector3& torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping(BodyId body) const;
    void WakeUp(BodyId body);
    // Stops the body and puts it to rest until something touches or wakes it; kinematic bodies
    // and those that never sleep are left alone.
    void Sleep(BodyId body);

    float GetMass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    bool IsKinematic(BodyId body) const;
    void SetKinematic(BodyId body, bool kinematic);
    bool GetUseGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    float GetDrag(BodyId body) const;
    void SetDrag(BodyId body, float drag);
    float GetAngularDrag(BodyId body) const;
    void SetAngularDrag(BodyId body, float drag);
    std::uint8_t GetConstraints(BodyId body) const;
    void SetConstraints(BodyId body, std::uint8_t constraints);
    bool GetInterpolate(BodyId body) const;
    void SetInterpolate(BodyId body, bool interpolate);
    bool GetNeverSleep(BodyId body) const;
    void SetNeverSleep(BodyId body, bool neverSleep);
    int GetLayer(BodyId body) const;
    void SetLayer(BodyId body, int layer);
    Vector3 GetCenterOfMass(BodyId body) const;  // local space
    void SetCenterOfMass(BodyId body, const Vector3& local);
    void ResetCenterOfMass(BodyId body);  // back to the colliders' centroid
    Vector3 GetWorldCenterOfMass(BodyId body) const;
    Vector3 GetInertiaTensor(BodyId body) const;  // principal moments, body axes
    std::uint64_t GetBodyOwner(BodyId body) const;
    void* GetBodyUser(BodyId body) const;
    void SetBodyTags(BodyId body, std::uint64_t owner, void* user);

    // --- colliders
    // `body` none makes a static collider, placed in world space by desc.position/rotation.
    ColliderId CreateCollider(const ColliderDesc& desc, BodyId body = kNoId);
    void DestroyCollider(ColliderId collider);
    bool IsCollider(ColliderId collider) const;
    void SetColliderEnabled(ColliderId collider, bool enabled);
    bool IsColliderEnabled(ColliderId collider) const;
    // The collider's frame: in the body's space when attached, world space when static.
    void SetColliderPose(ColliderId collider, const Vector3& position, const Quaternion& rotation);
    BodyId GetColliderBody(ColliderId collider) const;
    const ColliderDesc& GetColliderDesc(ColliderId collider) const;
    std::uint64_t GetColliderOwner(ColliderId collider) const;
    void* GetColliderUser(ColliderId collider) const;

    // --- queries
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 RaycastHit* hit = nullptr, std::uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Collide) const;
    // Colliders touching or inside the sphere, each once, in id order.
    std::vector<ColliderId> OverlapSphere(const Vector3& center, float radius,
                                          std::uint32_t layerMask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::Collide) const;

    // --- joints
    JointId CreateJoint(const JointDesc& desc);
    void DestroyJoint(JointId joint);
    bool IsJoint(JointId joint) const;
    // None holds the body to the world. With the auto anchor on, the connected anchor is put
    // where the anchor is now, so nothing jumps.
    void SetConnectedBody(JointId joint, BodyId connected);
    BodyId GetConnectedBody(JointId joint) const;
    void SetJointEnabled(JointId joint, bool enabled);
    const JointDesc& GetJointDesc(JointId joint) const;
    // World positions of the anchor on the body and of the connected anchor.
    void GetJointAnchors(JointId joint, Vector3& anchor, Vector3& connectedAnchor) const;

    // --- wheels
    WheelId CreateWheel(BodyId body, const WheelDesc& desc);
    void DestroyWheel(WheelId wheel);
    bool IsWheel(WheelId wheel) const;
    const WheelDesc& GetWheelDesc(WheelId wheel) const;
    void SetWheelDesc(WheelId wheel, const WheelDesc& desc);  // settings and inputs at once
    void SetMotorTorque(WheelId wheel, float torque);
    void SetBrakeTorque(WheelId wheel, float torque);
    void SetSteerAngle(WheelId wheel, float degrees);
    void SetWheelEnabled(WheelId wheel, bool enabled);
    bool GetGroundHit(WheelId wheel, WheelHit& hit) const;
    bool IsGrounded(WheelId wheel) const;
    float GetRpm(WheelId wheel) const;
    float GetSprungMass(WheelId wheel) const;
    void GetWheelWorldPose(WheelId wheel, Vector3& position, Quaternion& rotation) const;
    BodyId GetWheelBody(WheelId wheel) const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace quill
