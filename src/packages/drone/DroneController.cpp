/*
 * Flies a Rigidbody like a helicopter by turning stick values into one force and one torque per
 * physics step. Player and scripted sticks are clamped on entry and stored apart, and input()
 * picks the set in force for everything that follows. FlyingBody decides whether the controller
 * acts at all, for FixedUpdate and rotorSpeed alike. The registration at the end exposes the
 * tuning fields, sticks and methods by name.
 */
#include "packages/drone/DroneController.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/script/TypeInfo.h"

namespace quill {

namespace {

// A NaN let through would spread into the force and torque. Infinity also gives 0, not full
// deflection; 1.7 gives 1.
float Axis(float v) {
    return std::isfinite(v) ? Mathf::Clamp(v, -1.0f, 1.0f) : 0.0f;
}

// The braces fill DroneInput by position, and all four members are floats, so a change of order
// there would compile and swap the sticks.
DroneInput MakeInput(float strafe, float drive, float turn, float lift) {
    return {Axis(strafe), Axis(drive), Axis(turn), Axis(lift)};
}

// The body's heading on the ground plane; straight up or down falls back to its up vector's
// opposite so a tumbling drone still has a frame to steer in.
Vector3 Heading(const Quaternion& rotation) {
    Vector3 f = rotation * Vector3::forward();
    f.y = 0;
    // True when the nose is within about 0.06 degrees of vertical (horizontal part under 0.001),
    // where its direction on the ground means nothing.
    if (f.sqrMagnitude() < 1e-6f) {
        f = -(rotation * Vector3::up());
        f.y = 0;
    }
    Vector3 n = f.normalized();
    return n == Vector3::zero() ? Vector3::forward() : n;
}

}  // namespace

// The four setters write the player's set even while a script flies; those values take effect once
// the script is cleared.
void DroneController::Strafe(float value) {
    player_.strafe = Axis(value);
}
void DroneController::Drive(float value) {
    player_.drive = Axis(value);
}
void DroneController::Turn(float value) {
    player_.turn = Axis(value);
}
void DroneController::Lift(float value) {
    player_.lift = Axis(value);
}

void DroneController::SetInput(float strafe, float drive, float turn, float lift) {
    player_ = MakeInput(strafe, drive, turn, lift);
}

void DroneController::SetScriptedInput(float strafe, float drive, float turn, float lift) {
    script_ = MakeInput(strafe, drive, turn, lift);
    // A separate flag, so that scripted sticks at all zeros still override the player.
    scripted_ = true;
}

void DroneController::ClearScriptedInput() {
    script_ = {};
    scripted_ = false;
}

// Looked up on every call, so a body made kinematic or disabled stops being flown at the next
// step.
Rigidbody* DroneController::FlyingBody() const {
    if (!isActiveAndEnabled()) return nullptr;
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body || body->isKinematic() || !body->isActiveAndEnabled()) return nullptr;
    return body;
}

float DroneController::rotorSpeed() const {
    if (!FlyingBody()) return 0;
    const DroneInput& in = input();
    // Full drive and strafe together would give 1.41, hence the cap.
    float move = std::min(1.0f, std::sqrt(in.drive * in.drive + in.strafe * in.strafe));
    float demand = std::max({move, std::fabs(in.lift), std::fabs(in.turn)});
    float hover = Mathf::Clamp01(hoverRotorSpeed);
    // With a hover speed of 0.65 and only lift at 0.5, this gives 0.65 + 0.35 * 0.5 = 0.825.
    return hover + (1.0f - hover) * demand;
}

// Each axis scales on its own: drive 0.5 and strafe 1 with maxTilt 12 give pitch 6 and roll -12.
Vector3 DroneController::targetTilt() const {
    const DroneInput& in = input();
    // Nose down to go forward, right side down to go right.
    return {in.drive * maxTilt, 0.0f, -in.strafe * maxTilt};
}

void DroneController::OnEnable() {
    activated.Invoke();
    // Resets only the stored tilt; the child itself moves at the next TiltModel.
    modelTilt_ = Vector3::zero();
}

void DroneController::FixedUpdate() {
    Rigidbody* body = FlyingBody();
    if (!body) return;
    const float dt = Time::fixedDeltaTime;
    const DroneInput& in = input();

    const Quaternion rotation = body->rotation();
    const Vector3 forward = Heading(rotation);
    // Both inputs are unit length and perpendicular, so `right` is too: (0,1,0) x (0,0,1) =
    // (1,0,0).
    const Vector3 right = Vector3::Cross(Vector3::up(), forward);
    const Vector3 velocity = body->velocity();

    // Linear: hover plus closing the velocity error, horizontal and vertical capped apart so
    // full forward speed never eats into the climb authority.
    Vector3 flat = velocity;
    flat.y = 0;
    Vector3 wanted = forward * (in.drive * maxForwardSpeed) + right * (in.strafe * maxSideSpeed);
    // From rest at full drive with the defaults, 20 * 1.2 = 24 is capped to 8; the cap lets go
    // once the error falls below about 6.7 m/s.
    Vector3 push =
        Vector3::ClampMagnitude((wanted - flat) * horizontalResponse, maxHorizontalAcceleration);
    float climb = in.lift >= 0 ? in.lift * maxClimbSpeed : in.lift * maxDescentSpeed;
    push.y = Mathf::Clamp((climb - velocity.y) * verticalResponse, -maxVerticalAcceleration,
                          maxVerticalAcceleration);
    // Added after the caps, so holding the drone up uses none of the climb limit. A body without
    // gravity must not get it, or it would rise.
    if (body->useGravity()) push -= Physics::gravity;
    // Acceleration mode ignores mass, so the tuning holds for a body of any weight.
    body->AddForce(push, ForceMode::Acceleration);

    // Angular: turn rate about world up from the stick, plus whatever brings the body's tilt to
    // the target (about horizontal axes only, so it never fights the yaw).
    Vector3 tilt = targetTilt();
    Vector3 bodyTilt = tiltModel.get() ? Vector3::zero() : tilt;
    // The target keeps the body's present yaw, so the difference from `rotation` is tilt to
    // correct.
    float yaw = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
    Quaternion target =
        Quaternion::AngleAxis(yaw, Vector3::up()) * Quaternion::Euler(bodyTilt.x, 0.0f, bodyTilt.z);
    float angle = 0;
    Vector3 axis;
    (target * Quaternion::Inverse(rotation)).ToAngleAxis(angle, axis);
    // Takes the short way round: 350 degrees becomes -10.
    if (angle > 180.0f) angle -= 360.0f;
    // An error of 10 degrees at a response of 4 asks for 40 degrees/s, about 0.7 rad/s.
    Vector3 level = axis * (angle * Mathf::Deg2Rad * attitudeResponse);
    level.y = 0;
    Vector3 spin = level + Vector3::up() * (in.turn * maxYawRate * Mathf::Deg2Rad);
    // The cap covers the whole vector, so a large levelling demand leaves less for yaw.
    Vector3 alpha = Vector3::ClampMagnitude((spin - body->angularVelocity()) * angularResponse,
                                            maxAngularAcceleration);
    body->AddTorque(alpha, ForceMode::Acceleration);

    TiltModel(tilt, dt);
}

void DroneController::TiltModel(const Vector3& tilt, float dt) {
    GameObject* model = tiltModel.get();
    if (!model) return;
    // Closes a share of the remaining gap: at a 0.02 s step and a response of 4, 8 percent each
    // time.
    modelTilt_ = Vector3::Lerp(modelTilt_, tilt, attitudeResponse * dt);
    // Replaces the child's whole local rotation, so any yaw or rest pose set on it is lost.
    model->transform()->SetLocalRotation(Quaternion::Euler(modelTilt_.x, 0.0f, modelTilt_.z));
}

namespace {
Registration<DroneController, Behaviour> droneControllerType("DroneController", [](auto& t) {
    t.Field("maxForwardSpeed", &DroneController::maxForwardSpeed);
    t.Field("maxSideSpeed", &DroneController::maxSideSpeed);
    t.Field("maxClimbSpeed", &DroneController::maxClimbSpeed);
    t.Field("maxDescentSpeed", &DroneController::maxDescentSpeed);
    t.Field("maxYawRate", &DroneController::maxYawRate);
    t.Field("horizontalResponse", &DroneController::horizontalResponse);
    t.Field("maxHorizontalAcceleration", &DroneController::maxHorizontalAcceleration);
    t.Field("verticalResponse", &DroneController::verticalResponse);
    t.Field("maxVerticalAcceleration", &DroneController::maxVerticalAcceleration);
    t.Field("maxTilt", &DroneController::maxTilt);
    t.Field("attitudeResponse", &DroneController::attitudeResponse);
    t.Field("angularResponse", &DroneController::angularResponse);
    t.Field("maxAngularAcceleration", &DroneController::maxAngularAcceleration);
    t.Field("tiltModel", &DroneController::tiltModel);
    t.Field("hoverRotorSpeed", &DroneController::hoverRotorSpeed);
    t.Field("activated", &DroneController::activated);
    // The stick properties read and write the player's set, not input(), so under a script they do
    // not show what is being flown. Writes go through the setters and are clamped.
    t.template Property<float>(
        "strafe", [](const DroneController& d) { return d.playerInput().strafe; },
        [](DroneController& d, float v) { d.Strafe(v); });
    t.template Property<float>(
        "drive", [](const DroneController& d) { return d.playerInput().drive; },
        [](DroneController& d, float v) { d.Drive(v); });
    t.template Property<float>(
        "turn", [](const DroneController& d) { return d.playerInput().turn; },
        [](DroneController& d, float v) { d.Turn(v); });
    t.template Property<float>(
        "lift", [](const DroneController& d) { return d.playerInput().lift; },
        [](DroneController& d, float v) { d.Lift(v); });
    t.template ReadOnly<bool>("scripted", [](const DroneController& d) { return d.scripted(); });
    t.template ReadOnly<float>("rotorSpeed",
                               [](const DroneController& d) { return d.rotorSpeed(); });
    t.Method("Strafe", &DroneController::Strafe);
    t.Method("Drive", &DroneController::Drive);
    t.Method("Turn", &DroneController::Turn);
    t.Method("Lift", &DroneController::Lift);
    t.Method("SetScriptedInput", &DroneController::SetScriptedInput);
    t.Method("ClearScriptedInput", &DroneController::ClearScriptedInput);
});
}  // namespace

}  // namespace quill
