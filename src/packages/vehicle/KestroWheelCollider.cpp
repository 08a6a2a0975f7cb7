/*
 * Makes the visible wheel follow the physics wheel. Start measures how the model is turned against
 * the vehicle body, and Update adds that offset to the pose the WheelCollider reports.
 */
#include "packages/vehicle/KestroWheelCollider.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace quill {

WheelCollider* KestroWheelCollider::wheelCollider() const {
    return GetComponent<WheelCollider>();
}

Quaternion KestroWheelCollider::BodyRotation() const {
    const WheelCollider* wc = wheelCollider();
    const Rigidbody* rb = wc ? wc->attachedRigidbody() : nullptr;
    return rb ? rb->transform()->rotation() : transform()->rotation();
}

void KestroWheelCollider::Start() {
    if (GameObject* model = wheelModel.get()) {
        // Measured in the body's frame, so the offset does not depend on which way the vehicle
        // faces at the start.
        modelOffset_ = Quaternion::Inverse(BodyRotation()) * model->transform()->rotation();
        hasOffset_ = true;
    }
}

void KestroWheelCollider::Update() {
    GameObject* model = wheelModel.get();
    WheelCollider* wc = wheelCollider();
    if (!model || !wc) return;
    // A model assigned after Start is measured here, on the first Update that finds it. The offset
    // is then kept, even if another model replaces it.
    if (!hasOffset_) Start();
    Vector3 p;
    Quaternion q;
    wc->GetWorldPose(p, q);
    model->transform()->SetPositionAndRotation(p, q * modelOffset_);
}

namespace {
Registration<KestroWheelCollider, Behaviour> wheelType("KestroWheelCollider", [](auto& t) {
    t.Field("wheelModel", &KestroWheelCollider::wheelModel);
    t.Field("canPower", &KestroWheelCollider::canPower);
    t.Field("canSteer", &KestroWheelCollider::canSteer);
    t.Field("canBrake", &KestroWheelCollider::canBrake);
    t.Field("canHandbrake", &KestroWheelCollider::canHandbrake);
});
}  // namespace

}  // namespace quill
