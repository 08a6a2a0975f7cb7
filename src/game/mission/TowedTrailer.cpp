/*
 * Runs a trailer's physics: each fixed step it keeps the centre of mass on its marker, counters
 * body roll with forces at the wheels and passes the towing car's gas input to them. FirstRun
 * prepares what those steps use, namely the body, the car above it in the hierarchy and the wheels
 * split by side. It runs once, from Start or FixedUpdate, whichever comes first. The minimap
 * marker and lifters are touched only in "TruckTransport" missions.
 */
#include "game/mission/TowedTrailer.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelHit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/session/GameManager.h"
#include "packages/minimap/MinimapMarker.h"
#include "packages/vehicle/KestroCarController.h"

namespace quill {

namespace {
// A marker that moved less than this keeps the centre of mass: setting it rebuilds the body.
constexpr float kComTolerance = 1e-4f;

bool TruckTransport() {
    return GameManager::Instance().missionType == "TruckTransport";
}
}  // namespace

void TowedTrailer::Awake() {
    if (!TruckTransport()) return;
    if (auto* marker = GetComponent<MinimapMarker>()) marker->SetEnabled(true);
}

void TowedTrailer::Start() {
    if (!ran_) FirstRun();
}

void TowedTrailer::FirstRun() {
    ran_ = true;
    rigid = GetComponent<Rigidbody>();
    carController = GetComponentInParent<KestroCarController>();
    if (Rigidbody* rb = rigid.get()) {
        rb->SetInterpolation(RigidbodyInterpolation::None);
        rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    }
    // Copied once, so a later change on the car does not reach the trailer. Without a car the
    // trailer keeps its own value.
    if (KestroCarController* car = carController.get()) antiRoll = car->antiRollFrontHorizontal;
    for (const Ref<WheelCollider>& w : wheelColliders) {
        WheelCollider* wc = w.get();
        // The sign of local x picks the side, with 0 going right. Wheels keep their list order
        // within a side, and AntiRollPushes pairs the sides by index, so both must be listed in
        // the same front-to-rear order.
        if (!wc) continue;
        (wc->transform()->localPosition().x < 0 ? leftWheelColliders : rightWheelColliders)
            .push_back(w);
    }
    DeActivateLifters();
}

void TowedTrailer::DeActivateLifters() {
    if (!TruckTransport()) return;
    if (GameObject* l = lifter.get()) l->SetActive(false);
    if (GameObject* d = doubleDeckerLifter.get()) d->SetActive(false);
}

// Suspension extension as a fraction, 0 when fully compressed and 1 when fully extended or off the
// ground. A hit 0.6 below the wheel's origin with radius 0.4 and suspension distance 0.4 gives
// 0.5.
float TowedTrailer::Travel(const WheelCollider& wheel, bool& grounded) {
    WheelHit hit;
    grounded = wheel.GetGroundHit(hit);
    if (!grounded) return 1;
    const float hitY = wheel.transform()->InverseTransformPoint(hit.point).y;
    return (-hitY - wheel.radius()) / wheel.suspensionDistance();
}

std::vector<TowedTrailer::Push> TowedTrailer::AntiRollPushes() const {
    std::vector<Push> pushes;
    // Wheels beyond the shorter side's count have no partner and get no push.
    const std::size_t pairs = std::min(leftWheelColliders.size(), rightWheelColliders.size());
    pushes.reserve(2 * pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        WheelCollider* left = leftWheelColliders[i].get();
        WheelCollider* right = rightWheelColliders[i].get();
        if (!left || !right) continue;
        bool groundedL = false, groundedR = false;
        const float travelL = Travel(*left, groundedL);
        const float travelR = Travel(*right, groundedR);
        // With travel 0.25 left, 0.75 right and `antiRoll` 5000 the force is -2500: the compressed
        // left side is pushed up by 2500 and the right side down by as much. A wheel in the air
        // gets no push, but its travel of 1 still counts for its partner.
        const float force = (travelL - travelR) * antiRoll;
        if (groundedL)
            pushes.push_back({left->transform()->up() * -force, left->transform()->position()});
        if (groundedR)
            pushes.push_back({right->transform()->up() * force, right->transform()->position()});
    }
    return pushes;
}

void TowedTrailer::ApplyCenterOfMass(Rigidbody& rb) {
    const Transform* marker = COM.get();
    if (!marker) return;
    const Vector3 local = transform()->InverseTransformPoint(marker->position());
    // Compared with the value last applied, not last seen, so slow drift adds up until it passes
    // the tolerance. The flag makes the first call write even when the marker sits at the origin.
    if (comApplied_ && (local - appliedCom_).magnitude() < kComTolerance) return;
    rb.SetCenterOfMass(local);
    appliedCom_ = local;
    comApplied_ = true;
}

void TowedTrailer::FixedUpdate() {
    // Coupling enables the component inside a physics step; its first run comes before its
    // first step of its own.
    if (!ran_) FirstRun();
    Rigidbody* rb = rigid.get();
    if (!rb) return;
    ApplyCenterOfMass(*rb);
    for (const Push& p : AntiRollPushes()) rb->AddForceAtPosition(p.force, p.position);
    const KestroCarController* car = carController.get();
    // Without a car the torque is set to 0, so no earlier value lingers on the wheels.
    const float gas = car ? car->gasInput() : 0;
    for (const Ref<WheelCollider>& w : wheelColliders)
        if (WheelCollider* wc = w.get()) wc->SetMotorTorque(gas);
}

namespace {
Registration<TowedTrailer, Behaviour> towedType("TowedTrailer", [](auto& t) {
    t.Field("carController", &TowedTrailer::carController);
    t.Field("rigid", &TowedTrailer::rigid);
    t.Field("COM", &TowedTrailer::COM);
    t.Field("wheelColliders", &TowedTrailer::wheelColliders);
    t.Field("leftWheelColliders", &TowedTrailer::leftWheelColliders);
    t.Field("rightWheelColliders", &TowedTrailer::rightWheelColliders);
    t.Field("antiRoll", &TowedTrailer::antiRoll);
    t.Field("lifter", &TowedTrailer::lifter);
    t.Field("doubleDeckerLifter", &TowedTrailer::doubleDeckerLifter);
    t.Method("DeActivateLifters", &TowedTrailer::DeActivateLifters);
});
}  // namespace

}  // namespace quill
