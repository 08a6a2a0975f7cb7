#pragma once
#include "engine/core/Quaternion.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class WheelCollider;

// The kit's part of a wheel, beside the engine's WheelCollider on the same object: what the
// vehicle controller may do with it (drive, steer, brake, handbrake) and the visible wheel
// (`wheelModel`) that follows the tyre's pose - suspension travel, steer and spin - each frame
// while this component is enabled. The model keeps the rotation it had against the vehicle at
// start (meshes are often modelled turned).
class KestroWheelCollider : public Behaviour {
public:
    Ref<GameObject> wheelModel;
    bool canPower = false;
    bool canSteer = false;
    bool canBrake = true;
    bool canHandbrake = false;

    WheelCollider* wheelCollider() const;

    void Start() override;
    void Update() override;

private:
    Quaternion BodyRotation() const;
    Quaternion modelOffset_ = Quaternion::identity();
    bool hasOffset_ = false;
};

}  // namespace quill
