#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/scene/Component.h"

namespace quill {

enum class RigidbodyInterpolation : std::uint8_t { None, Interpolate, Extrapolate };

// Bits of Rigidbody::constraints (world axes).
struct RigidbodyConstraints {
    enum : int {
        None = kConstraintNone,
        FreezePositionX = kFreezePositionX,
        FreezePositionY = kFreezePositionY,
        FreezePositionZ = kFreezePositionZ,
        FreezeRotationX = kFreezeRotationX,
        FreezeRotationY = kFreezeRotationY,
        FreezeRotationZ = kFreezeRotationZ,
        FreezePosition = kFreezePosition,
        FreezeRotation = kFreezeRotation,
        FreezeAll = kFreezeAll,
    };
};

// A simulated body. It exists in the physics world while the component is enabled and its
// object active; colliders on the object and on children without their own Rigidbody are its
// shape. Settings may be changed at any time; before the body exists they are kept and used
// when it is made. Dynamic bodies write their pose to the Transform after each physics step;
// kinematic ones follow their Transform (and push what is in the way).
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);  // > 0
    float drag() const { return drag_; }
    void SetDrag(float drag);  // >= 0
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);  // >= 0
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    // Extrapolate is treated as Interpolate: the drawn pose lags one step, it never guesses.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode);
    int constraints() const { return constraints_; }
    void SetConstraints(int constraints);  // RigidbodyConstraints bits
    // Off: the body's colliders touch nothing and are touched by nothing.
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool on);

    // Local space. Setting it turns the automatic centre (the colliders' centroid) off.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    bool automaticCenterOfMass() const { return autoCenterOfMass_; }
    void SetAutomaticCenterOfMass(bool on);
    void ResetCenterOfMass() { SetAutomaticCenterOfMass(true); }
    Vector3 worldCenterOfMass() const;
    Vector3 inertiaTensor() const;  // principal moments, body axes

    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;  // rad/s, world axes
    void SetAngularVelocity(const Vector3& velocity);

    // The body's pose (the Transform's until the body exists).
    Vector3 position() const;
    Quaternion rotation() const;

    // Forces do nothing while the body does not exist (disabled or inactive), as elsewhere.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);

    // Where to be after the next physics step; kinematic bodies travel there and push,
    // dynamic ones are placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // For drawing: between the last two step poses by how far time is into the next step
    // (interpolated bodies), else the current pose. Game logic reads the Transform instead.
    void GetInterpolatedPose(Vector3& position, Quaternion& rotation) const;

    // The physics world's id while the body exists, else kNoId.
    BodyId bodyId() const { return body_; }
    // The Rigidbody behind a world body id, or nullptr.
    static Rigidbody* FromBodyId(BodyId body);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    void CreateBody();
    void DestroyBody();
    // Before a step: teleports, kinematic moves and layer changes from the object.
    void PushPose();
    // After a step: the simulated pose onto the Transform.
    void PullPose();
    bool FollowsSimulation() const { return !isKinematic_ || moved_; }

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    bool autoCenterOfMass_ = true;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    int constraints_ = 0;
    Vector3 centerOfMass_{0.0f, 0.0f, 0.0f};
    // Kept while the body does not exist.
    Vector3 velocity_{0.0f, 0.0f, 0.0f};
    Vector3 angularVelocity_{0.0f, 0.0f, 0.0f};

    BodyId body_ = kNoId;
    bool registered_ = false;
    // The Transform pose last given to or taken from the body, to notice code moving it.
    Vector3 syncedPosition_{0.0f, 0.0f, 0.0f};
    Quaternion syncedRotation_ = Quaternion::identity();
    int syncedLayer_ = 0;
    // Transform::changeCount() when the synced pose was last read from the Transform (or
    // written to it), and the world's PoseVersion last written: while neither the Transform's
    // chain nor the body changed since, there is nothing to read or write.
    std::uint64_t pushStamp_ = 0;
    std::uint64_t pulledStamp_ = 0;
    std::uint64_t pulledVersion_ = 0;
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
    bool moved_ = false;  // a Move* went to the body; write it back after the step
};

}  // namespace quill
