/*
 * Each physics step turns the driver's pedals and steering into motor torque, brake torque and
 * steer angles on the wheel colliders, then adds anti-roll forces axle by axle. The input comes
 * from a script or, for the player's vehicle, from the player. Speed is measured first, then the
 * drive direction is chosen, because the powertrain and the wheels depend on both. Wheels are
 * gathered and sorted into axles once, on the first step that finds a Rigidbody. Speeds are held
 * in km/h, with the sign of the forward speed telling which way the vehicle rolls.
 */
#include "packages/vehicle/KestroCarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "packages/vehicle/KestroPlayerInput.h"
#include "packages/vehicle/KestroPlayerVehicle.h"
#include "packages/vehicle/KestroWheelCollider.h"

namespace quill {

namespace {
constexpr float kMsToKmh = 3.6f;
// A pedal below this counts as released, both for choosing the direction and for idling.
constexpr float kPedalOn = 0.1f;
// Wheels closer than this along the vehicle share an axle.
constexpr float kAxleTolerance = 0.25f;
// Below this speed with no pedal the vehicle holds itself, km/h.
constexpr float kStandstill = 1;
}  // namespace

KestroCarController* KestroCarController::playerVehicle() {
    GameObject* go = KestroPlayerVehicle::Get();
    // The search goes upwards, so the registered object may also be a part below the controller.
    return go ? go->GetComponentInParent<KestroCarController>() : nullptr;
}

bool KestroCarController::isPlayerVehicle() const {
    return playerVehicle() == this;
}

Rigidbody* KestroCarController::rigidbody() const {
    return GetComponent<Rigidbody>();
}

void KestroCarController::OnEnable() {
    if (registerAsPlayer) KestroPlayerVehicle::Set(gameObject());
}

void KestroCarController::SetScriptedInput(const KestroInputs& inputs) {
    // The inputs are clamped once on entry and then repeated every step until ClearScriptedInput,
    // so a script need not send them again each frame.
    scriptedInputs_ = inputs.Clamped();
    scripted_ = true;
}

void KestroCarController::ClearScriptedInput() {
    scripted_ = false;
    scriptedInputs_ = {};
}

float KestroCarController::steerLimit() const {
    // Zero or less turns the narrowing off, which also keeps the division below from meeting a
    // zero.
    if (highSpeedSteerAngleAtSpeed <= 0) return maxSteerAngle;
    // The angle goes by total speed, so reversing or sliding narrows it too. With limits of 40 and
    // 10 degrees and a full effect at 100 km/h, 50 km/h allows 25 degrees.
    return Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle, speed_ / highSpeedSteerAngleAtSpeed);
}

std::vector<KestroWheelCollider*> KestroCarController::Wheels() const {
    std::vector<KestroWheelCollider*> out;
    out.reserve(found_.size());
    // Wheels destroyed since Collect drop out here, so callers get live pointers without
    // collecting again.
    for (const auto& r : found_)
        if (KestroWheelCollider* w = r.get()) out.push_back(w);
    return out;
}

void KestroCarController::Collect() {
    collected_ = true;
    found_.clear();
    axles_.clear();
    Rigidbody* rb = rigidbody();
    // A list filled in by hand replaces the search entirely; wheels missing from it are not
    // driven.
    if (!wheels.empty()) {
        found_ = wheels;
    } else {
        // Only wheels on this body: a coupled trailer below it has its own.
        for (KestroWheelCollider* w : GetComponentsInChildren<KestroWheelCollider>(true))
            if (w->GetComponentInParent<Rigidbody>() == rb) found_.emplace_back(w);
    }

    std::vector<std::pair<Vector3, KestroWheelCollider*>> placed;
    for (KestroWheelCollider* w : Wheels())
        placed.emplace_back(transform()->InverseTransformPoint(w->transform()->position()), w);
    // Sorting front to back lets neighbours be grouped in one pass and makes axle 0 the front one,
    // which AntiRoll and wheelBase rely on.
    std::sort(placed.begin(), placed.end(),
              [](const auto& a, const auto& b) { return a.first.z > b.first.z; });
    for (size_t i = 0; i < placed.size();) {
        size_t j = i;
        Axle axle;
        axle.z = placed[i].first.z;
        float leftX = 0, rightX = 0;
        // Each wheel is compared with the first one of its axle, not with its neighbour, so an
        // axle cannot creep along the vehicle. Wheels at z = 1.40, 1.38 and -1.30 give two axles,
        // the first holding two wheels.
        for (; j < placed.size() && std::fabs(placed[j].first.z - axle.z) < kAxleTolerance; ++j) {
            const float x = placed[j].first.x;
            // The outermost wheel on each side wins, as with twin tyres. A wheel at x = 0 is on
            // neither side, so an axle with only a centre wheel keeps both ends empty and gets no
            // anti-roll.
            if (x < leftX) leftX = x, axle.left = placed[j].second;
            if (x > rightX) rightX = x, axle.right = placed[j].second;
        }
        axles_.push_back(axle);
        i = j;
    }
}

float KestroCarController::wheelBase() const {
    // The axles exist only after Collect, so the result is also 0 before the first physics step.
    if (axles_.size() < 2) return 0;
    float steerZ = axles_.front().z;
    float sum = 0;
    int n = 0;
    for (KestroWheelCollider* w : Wheels()) {
        const float z = transform()->InverseTransformPoint(w->transform()->position()).z;
        if (w->canSteer) {
            steerZ = std::max(steerZ, z);
        } else {
            sum += z;
            ++n;
        }
    }
    // The rear end is the mean of the wheels that don't steer: pairs at -1.0 and -2.4 average
    // -1.7, and a steered axle at 1.8 then gives a wheelbase of 3.5. If every wheel steers, the
    // rearmost axle stands in.
    const float rearZ = n > 0 ? sum / float(n) : axles_.back().z;
    return std::fabs(steerZ - rearZ);
}

Vector3 KestroCarController::rearAxlePosition() const {
    Vector3 sum;
    int n = 0;
    for (KestroWheelCollider* w : Wheels()) {
        if (w->canSteer) continue;
        sum += w->transform()->position();
        ++n;
    }
    // This averages the same unsteered wheels as wheelBase, but in world space. With none, the
    // vehicle's own position is returned.
    return n > 0 ? sum / float(n) : transform()->position();
}

void KestroCarController::SyncPowertrain() {
    // The copy is made every step, so a change to the tuning fields takes effect while driving. A
    // field missing here would never reach the powertrain.
    powertrain_.maxspeed = maxspeed;
    powertrain_.maxReverseSpeed = maxReverseSpeed;
    powertrain_.engineTorque = engineTorque;
    powertrain_.totalGears = totalGears;
    powertrain_.gearShiftingDelay = gearShiftingDelay;
    powertrain_.gearTorqueDrop = gearTorqueDrop;
    powertrain_.minEngineRPM = minEngineRPM;
    powertrain_.maxEngineRPM = maxEngineRPM;
    powertrain_.torqueCurve = torqueCurve;
}

void KestroCarController::ApplyCenterOfMass(Rigidbody* rb) {
    GameObject* marker = COM.get();
    if (!marker) return;
    const Vector3 local = transform()->InverseTransformPoint(marker->transform()->position());
    // The comparison is in the vehicle's own space, so driving does not count as moving the
    // marker; the body is touched only when the marker itself shifts. If the marker goes away, the
    // last centre of mass stays.
    if (comApplied_ && (local - appliedCom_).sqrMagnitude() < 1e-10f) return;
    rb->SetCenterOfMass(local);
    appliedCom_ = local;
    comApplied_ = true;
}

KestroInputs KestroCarController::ReadInputs() const {
    // The order sets the priority: a vehicle that may not be controlled ignores even scripted
    // input, and a script overrides the player.
    if (!canControl) return {};
    if (scripted_) return scriptedInputs_;
    if (isPlayerVehicle()) return KestroPlayerInput::Read();
    return {};
}

void KestroCarController::SelectDirection(const KestroInputs& in) {
    // One pedal alone must be pressed while the vehicle is slow enough. With a
    // `reverseEngageSpeed` of 5, holding the brake at 20 km/h slows the vehicle; once it falls
    // below 5 the same pedal selects reverse and starts to drive. The forward case mirrors this
    // with the gas.
    if (direction_ == 1 && in.brake > kPedalOn && in.gas < kPedalOn &&
        forwardSpeed_ < reverseEngageSpeed)
        direction_ = -1;
    else if (direction_ == -1 && in.gas > kPedalOn && in.brake < kPedalOn &&
             forwardSpeed_ > -reverseEngageSpeed)
        direction_ = 1;
}

void KestroCarController::FixedUpdate() {
    Rigidbody* rb = rigidbody();
    if (!rb) return;
    if (!collected_) Collect();
    SyncPowertrain();
    ApplyCenterOfMass(rb);

    const Vector3 v = rb->velocity();
    speed_ = v.magnitude() * kMsToKmh;
    forwardSpeed_ = Vector3::Dot(v, transform()->forward()) * kMsToKmh;

    inputs_ = ReadInputs();
    SelectDirection(inputs_);
    const float dt = Time::fixedDeltaTime;
    // The powertrain has to be updated for this step's speed and direction before DriveWheels asks
    // it for torque.
    powertrain_.Update(forwardSpeed_, direction_ < 0, dt);
    DriveWheels(inputs_, dt);
    AntiRoll(rb);
}

void KestroCarController::DriveWheels(const KestroInputs& in, float dt) {
    // In reverse the pedals swap roles: the brake pedal drives and the gas pedal brakes.
    const float drivePedal = direction_ > 0 ? in.gas : in.brake;
    const float brakePedal = direction_ > 0 ? in.brake : in.gas;
    // Driving against the direction of travel is braking too; the powertrain only sees speed
    // in the gear's direction.
    const float along = direction_ > 0 ? forwardSpeed_ : -forwardSpeed_;
    // A stopped engine only takes the torque away; braking and steering still work.
    float torque = engineRunning ? powertrain_.WheelTorque(drivePedal, std::max(0.0f, along)) : 0;
    torque *= float(direction_);

    std::vector<KestroWheelCollider*> ws = Wheels();
    // The torque is shared among the enabled powered wheels, so 900 over two wheels is 450 each.
    // Disabling one gives its share to the others.
    int powered = 0;
    for (KestroWheelCollider* w : ws)
        if (w->canPower && w->isActiveAndEnabled()) ++powered;

    const bool idle = drivePedal < kPedalOn && brakePedal < kPedalOn;
    const bool hold = idle && speed_ < kStandstill;
    const float target = Mathf::Clamp(in.steer, -1.0f, 1.0f) * steerLimit();
    // The wheels turn by at most `steerSpeed` degrees per second: 100 with a 0.02 s step allows 2
    // degrees. Zero or less makes them jump to the target.
    steerAngle_ =
        steerSpeed > 0 ? Mathf::MoveTowards(steerAngle_, target, steerSpeed * dt) : target;

    for (KestroWheelCollider* w : ws) {
        if (!w->isActiveAndEnabled()) continue;
        WheelCollider* wc = w->wheelCollider();
        if (!wc) continue;
        const bool drives = w->canPower && powered > 0;
        wc->SetMotorTorque(drives ? torque / float(powered) : 0);
        // The handbrake and the pedal don't add up; the stronger one counts. Engine braking is
        // added on top while idling, and the standstill hold then sets a floor. With a
        // `brakeTorque` of 2000, no pedal and an engine brake of 100, a held wheel gets 1000.
        float b = w->canBrake ? brakeTorque * brakePedal : 0;
        if (w->canHandbrake) b = std::max(b, handbrakeTorque * in.handbrake);
        if (idle && drives) b += engineBrakeTorque;
        if (hold && w->canBrake) b = std::max(b, brakeTorque * 0.5f);
        wc->SetBrakeTorque(b);
        wc->SetSteerAngle(w->canSteer ? steerAngle_ : 0);
    }
}

float KestroCarController::Travel(const WheelCollider* wc, bool& grounded) {
    WheelHit hit;
    grounded = wc->GetGroundHit(hit);
    // A wheel in the air counts as fully extended, and so does one without suspension travel,
    // which would otherwise divide by zero.
    if (!grounded || wc->suspensionDistance() <= 0) return 1;
    const float localY = wc->transform()->InverseTransformPoint(hit.point).y - wc->center().y;
    // The result runs from 0, fully compressed, to 1, fully extended. A contact 0.45 below the
    // wheel's centre with a radius of 0.35 leaves 0.1 of suspension, which is 0.5 of a 0.2 travel.
    return Mathf::Clamp01((-localY - wc->radius()) / wc->suspensionDistance());
}

void KestroCarController::AntiRoll(Rigidbody* rb) {
    for (size_t i = 0; i < axles_.size(); ++i) {
        KestroWheelCollider* l = axles_[i].left.get();
        KestroWheelCollider* r = axles_[i].right.get();
        if (!l || !r || !l->isActiveAndEnabled() || !r->isActiveAndEnabled()) continue;
        const WheelCollider* wl = l->wheelCollider();
        const WheelCollider* wr = r->wheelCollider();
        if (!wl || !wr) continue;
        bool groundL = false, groundR = false;
        const float travelL = Travel(wl, groundL);
        const float travelR = Travel(wr, groundR);
        // Every axle behind the first uses the rear stiffness.
        const float stiffness = i == 0 ? antiRollFrontHorizontal : antiRollRearHorizontal;
        // The more extended side is pushed down and the compressed side up, which works against
        // the roll. Travels of 0.8 left and 0.3 right with a stiffness of 5000 give 2500 down on
        // the left and 2500 up on the right.
        const float force = (travelL - travelR) * stiffness;
        // A wheel in the air gets no force, while the grounded one across from it still does.
        if (groundL)
            rb->AddForceAtPosition(wl->transform()->up() * -force, wl->transform()->position());
        if (groundR)
            rb->AddForceAtPosition(wr->transform()->up() * force, wr->transform()->position());
    }
}

void KestroCarController::StopMotion() {
    if (Rigidbody* rb = rigidbody()) {
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
    // Gear state, direction and steering are cleared along with the velocities, so the vehicle
    // starts again as from rest, and code reading the speed before the next physics step already
    // sees zero.
    powertrain_.Reset();
    direction_ = 1;
    steerAngle_ = 0;
    speed_ = forwardSpeed_ = 0;
}

void KestroCarController::Teleport(const Vector3& position, const Quaternion& rotation) {
    // The old velocities are cleared as part of the move; otherwise the vehicle would keep sliding
    // the way it went before.
    transform()->SetPositionAndRotation(position, rotation);
    StopMotion();
}

void KestroCarController::ResetVehicle() {
    const Vector3 f = transform()->forward();
    // Only the heading survives, so a vehicle on its side or roof ends upright, facing the way it
    // did. Standing on its nose it has no flat forward direction, and the Euler yaw is used. The
    // lift gives the wheels room when it is turned over.
    const float heading = f.x * f.x + f.z * f.z > 1e-8f ? std::atan2(f.x, f.z) * Mathf::Rad2Deg
                                                        : transform()->eulerAngles().y;
    Teleport(transform()->position() + Vector3::up() * resetHeight,
             Quaternion::Euler(0, heading, 0));
}

void KestroCarController::Repair() {
    engineRunning = true;
    ResetVehicle();
}

namespace {
Registration<KestroCarController, Behaviour> controllerType("KestroCarController", [](auto& t) {
    using C = KestroCarController;
    t.Field("canControl", &C::canControl);
    t.Field("engineRunning", &C::engineRunning);
    t.Field("registerAsPlayer", &C::registerAsPlayer);
    t.Field("maxspeed", &C::maxspeed);
    t.Field("maxReverseSpeed", &C::maxReverseSpeed);
    t.Field("engineTorque", &C::engineTorque);
    t.Field("totalGears", &C::totalGears);
    t.Field("gearShiftingDelay", &C::gearShiftingDelay);
    t.Field("gearTorqueDrop", &C::gearTorqueDrop);
    t.Field("minEngineRPM", &C::minEngineRPM);
    t.Field("maxEngineRPM", &C::maxEngineRPM);
    t.Field("torqueCurve", &C::torqueCurve);
    t.Field("brakeTorque", &C::brakeTorque);
    t.Field("handbrakeTorque", &C::handbrakeTorque);
    t.Field("engineBrakeTorque", &C::engineBrakeTorque);
    t.Field("reverseEngageSpeed", &C::reverseEngageSpeed);
    t.Field("maxSteerAngle", &C::maxSteerAngle);
    t.Field("highSpeedSteerAngle", &C::highSpeedSteerAngle);
    t.Field("highSpeedSteerAngleAtSpeed", &C::highSpeedSteerAngleAtSpeed);
    t.Field("steerSpeed", &C::steerSpeed);
    t.Field("antiRollFrontHorizontal", &C::antiRollFrontHorizontal);
    t.Field("antiRollRearHorizontal", &C::antiRollRearHorizontal);
    t.Field("COM", &C::COM);
    t.Field("resetHeight", &C::resetHeight);
    t.Field("wheels", &C::wheels);
    // The running state is exposed as read-only values, since FixedUpdate computes it and the next
    // step builds on it.
    t.template ReadOnly<float>("speed", [](const C& c) { return c.speed(); });
    t.template ReadOnly<float>("forwardSpeed", [](const C& c) { return c.forwardSpeed(); });
    t.template ReadOnly<int>("direction", [](const C& c) { return c.direction(); });
    t.template ReadOnly<int>("currentGear", [](const C& c) { return c.currentGear(); });
    t.template ReadOnly<float>("engineRPM", [](const C& c) { return c.engineRPM(); });
    t.template ReadOnly<float>("steerAngle", [](const C& c) { return c.steerAngle(); });
    t.template ReadOnly<float>("gasInput", [](const C& c) { return c.gasInput(); });
    t.template ReadOnly<float>("brakeInput", [](const C& c) { return c.brakeInput(); });
    t.template ReadOnly<float>("steerInput", [](const C& c) { return c.steerInput(); });
    t.template ReadOnly<float>("handbrakeInput", [](const C& c) { return c.handbrakeInput(); });
    t.template ReadOnly<bool>("isScripted", [](const C& c) { return c.isScripted(); });
    t.Method("StartEngine", &C::StartEngine);
    t.Method("KillEngine", &C::KillEngine);
    t.Method("SetCanControl", &C::SetCanControl);
    t.Method("ResetVehicle", &C::ResetVehicle);
    t.Method("Repair", &C::Repair);
    t.Method("ClearScriptedInput", &C::ClearScriptedInput);
});
}  // namespace

}  // namespace quill
