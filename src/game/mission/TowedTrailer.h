#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class KestroCarController;
class Rigidbody;
class Transform;
class WheelCollider;

// What TruckTrailer and QuadTrailer share: a trailer's own physics while it is coupled (the
// coupling enables the component). First run: the towing controller (on this object or its
// nearest ancestor), its front anti-roll value, the wheels split by side, the lifters hidden in
// "TruckTransport" missions. Each physics step: the centre of mass at the `COM` marker, an
// anti-roll bar between left and right wheel i, and the towing vehicle's gas as every wheel's
// motor torque.
class TowedTrailer : public Behaviour {
public:
    Ref<KestroCarController> carController;
    Ref<Rigidbody> rigid;
    Ref<Transform> COM;
    std::vector<Ref<WheelCollider>> wheelColliders;
    std::vector<Ref<WheelCollider>> leftWheelColliders;
    std::vector<Ref<WheelCollider>> rightWheelColliders;
    float antiRoll = 50000;
    Ref<GameObject> lifter;
    Ref<GameObject> doubleDeckerLifter;

    // One anti-roll push: `force` (world) at `position`.
    struct Push {
        Vector3 force;
        Vector3 position;
    };
    // The anti-roll pushes of this step; only grounded wheels get one.
    std::vector<Push> AntiRollPushes() const;
    // How far the wheel hangs out, 0 (compressed) to 1 (fully out or off the ground).
    static float Travel(const WheelCollider& wheel, bool& grounded);

    void DeActivateLifters();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void FirstRun();
    void ApplyCenterOfMass(Rigidbody& rb);

    bool ran_ = false;
    bool comApplied_ = false;
    Vector3 appliedCom_;
};

}  // namespace quill
