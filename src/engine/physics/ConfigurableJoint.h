#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class Rigidbody;

// A six-degree-of-freedom joint between the Rigidbody on its object and `connectedBody` (none:
// held to the world). Each linear and angular axis of the joint frame (`axis`, `secondaryAxis`
// and their cross product, body space) is Locked, Limited or Free; limits in metres and
// degrees; drives pull free or limited axes back to where they were when connected.
//
// The connected body may be set and cleared at any time (a trailer hitched and unhitched); with
// `autoConfigureConnectedAnchor` the connected anchor is put where the anchor is at that
// moment, so nothing jumps. Changing any other setting while connected rebuilds the joint from
// where the bodies are now. A connected body that is disabled or destroyed leaves the joint
// holding to the world until it comes back.
class ConfigurableJoint final : public Component {
public:
    ~ConfigurableJoint() override;

    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);

    Vector3 anchor() const { return desc_.anchor; }
    void SetAnchor(const Vector3& anchor);
    // In the connected body's space (world space when there is none).
    Vector3 connectedAnchor() const;
    void SetConnectedAnchor(const Vector3& anchor);
    bool autoConfigureConnectedAnchor() const { return desc_.autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool on);
    Vector3 axis() const { return desc_.axis; }
    void SetAxis(const Vector3& axis);
    Vector3 secondaryAxis() const { return desc_.secondaryAxis; }
    void SetSecondaryAxis(const Vector3& axis);

    JointMotion xMotion() const { return desc_.xMotion; }
    void SetXMotion(JointMotion motion);
    JointMotion yMotion() const { return desc_.yMotion; }
    void SetYMotion(JointMotion motion);
    JointMotion zMotion() const { return desc_.zMotion; }
    void SetZMotion(JointMotion motion);
    JointMotion angularXMotion() const { return desc_.angularXMotion; }
    void SetAngularXMotion(JointMotion motion);
    JointMotion angularYMotion() const { return desc_.angularYMotion; }
    void SetAngularYMotion(JointMotion motion);
    JointMotion angularZMotion() const { return desc_.angularZMotion; }
    void SetAngularZMotion(JointMotion motion);

    float linearLimit() const { return desc_.linearLimit; }  // metres either way
    void SetLinearLimit(float metres);
    float lowAngularXLimit() const { return desc_.lowAngularXLimit; }
    void SetLowAngularXLimit(float degrees);
    float highAngularXLimit() const { return desc_.highAngularXLimit; }
    void SetHighAngularXLimit(float degrees);
    float angularYLimit() const { return desc_.angularYLimit; }  // degrees either way
    void SetAngularYLimit(float degrees);
    float angularZLimit() const { return desc_.angularZLimit; }
    void SetAngularZLimit(float degrees);

    JointDrive xDrive() const { return desc_.xDrive; }
    void SetXDrive(const JointDrive& drive);
    JointDrive yDrive() const { return desc_.yDrive; }
    void SetYDrive(const JointDrive& drive);
    JointDrive zDrive() const { return desc_.zDrive; }
    void SetZDrive(const JointDrive& drive);
    JointDrive angularXDrive() const { return desc_.angularXDrive; }
    void SetAngularXDrive(const JointDrive& drive);
    JointDrive angularYZDrive() const { return desc_.angularYZDrive; }
    void SetAngularYZDrive(const JointDrive& drive);

    bool enableCollision() const { return desc_.enableCollision; }
    void SetEnableCollision(bool on);

    // World positions of the anchor on this body and of the connected anchor (they coincide
    // on locked axes, up to the solver's slack).
    void GetAnchors(Vector3& anchor, Vector3& connectedAnchor) const;
    JointId jointId() const { return joint_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    void Sync();
    void DestroyJoint();
    // For setters: keep the value, rebuild before the next step or query.
    template <class T>
    void Change(T& field, const T& value);

    JointDesc desc_;
    Ref<Rigidbody> connected_;
    JointId joint_ = kNoId;
    BodyId jointBody_ = kNoId;
    bool registered_ = false;
    bool dirty_ = false;
    bool warnedNoBody_ = false;
};

}  // namespace quill
