#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/WheelDesc.h"
#include "engine/physics/WheelHit.h"

namespace quill {

// A raycast wheel on the nearest Rigidbody of its object or a parent (none: it does nothing
// and says so once). The suspension hangs from the wheel's position plus `center` along the
// body's down axis; the tyre rolls along the body's forward axis, turned by `steerAngle`
// (degrees, positive to the right). It is never part of trigger or collision calls and never
// shows up in queries: it is a ray, not a shape.
class WheelCollider final : public Collider {
public:
    ~WheelCollider() override;

    float radius() const { return desc_.radius; }
    void SetRadius(float radius);  // > 0
    float suspensionDistance() const { return desc_.suspensionDistance; }
    void SetSuspensionDistance(float distance);  // >= 0
    JointSpring suspensionSpring() const;
    void SetSuspensionSpring(const JointSpring& spring);
    float mass() const { return desc_.mass; }
    void SetMass(float mass);  // > 0
    float forceAppPointDistance() const { return desc_.forceAppPointDistance; }
    void SetForceAppPointDistance(float distance);
    float wheelDampingRate() const { return desc_.wheelDampingRate; }
    void SetWheelDampingRate(float rate);  // >= 0
    WheelFrictionCurve forwardFriction() const { return desc_.forwardFriction; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    WheelFrictionCurve sidewaysFriction() const { return desc_.sidewaysFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);

    float motorTorque() const { return desc_.motorTorque; }
    void SetMotorTorque(float torque);
    float brakeTorque() const { return desc_.brakeTorque; }
    void SetBrakeTorque(float torque);  // >= 0
    float steerAngle() const { return desc_.steerAngle; }
    void SetSteerAngle(float degrees);

    float rpm() const;
    bool isGrounded() const;
    float sprungMass() const;
    // The ground under the tyre after the last step; false (and `hit` untouched) when the
    // wheel hangs free or does not exist. `hit.collider` is a world id: Collider::FromColliderId.
    bool GetGroundHit(WheelHit& hit) const;
    // Where the tyre is drawn: suspension travel, steer and spin included.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    WheelId wheelId() const { return wheel_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FillShape(ColliderDesc& desc, const Vector3& scale, bool onBody) const override;
    bool LocalBox(const Vector3& scale, Vector3& center, Vector3& halfSize) const override;

private:
    friend class PhysicsSystem;
    void SyncWheel(std::uint64_t bodiesEpoch);
    // Whether what places the wheel on its body is as at the last sync: the Transforms from
    // the wheel's up to the body's untouched, the body's scale and the centre the same.
    bool PlacedAsSynced() const;
    void RememberPlacing(const Rigidbody* body, std::uint64_t bodiesEpoch);
    void DestroyWheel();
    void DescChanged();  // settings go to the wheel at the next sync

    WheelDesc desc_;
    WheelId wheel_ = kNoId;
    BodyId wheelBody_ = kNoId;
    bool wheelRegistered_ = false;
    bool descDirty_ = false;
    bool warnedNoBody_ = false;
    Vector3 syncedPosition_{0.0f, 0.0f, 0.0f};
    const Transform* syncedBodyTransform_ = nullptr;  // valid while syncedEpoch_ is current
    std::uint64_t syncedEpoch_ = 0;
    std::uint64_t syncedStamp_ = 0;
    Vector3 syncedScale_{1.0f, 1.0f, 1.0f};
    Vector3 syncedCenter_{0.0f, 0.0f, 0.0f};
};

}  // namespace quill
