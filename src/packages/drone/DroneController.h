#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Event.h"

namespace quill {

class GameObject;
class Rigidbody;

// The four stick axes, each -1..1.
struct DroneInput {
    float strafe = 0;  // sideways, + right
    float drive = 0;   // along the heading, + forward
    float turn = 0;    // yaw, + clockwise seen from above
    float lift = 0;    // + up
};

// Helicopter flight model on the Rigidbody of its object. Each physics step it cancels gravity
// (hover) and pushes the body's velocity towards what the sticks ask for: forward and sideways
// speed in the heading's frame, climb rate and yaw rate, each closed at its response rate and
// capped, so releasing the sticks brakes to a hover. The body tilts towards where it is asked
// to go and is held level otherwise; with `tiltModel` set the body stays level and that child
// shows the tilt instead.
//
// Player input comes through Strafe/Drive/Turn/Lift (the touch sticks' events). A scripted
// input (scenario steps, the autopilot) overrides it until cleared. A disabled controller, or
// one on a kinematic body, applies nothing.
class DroneController : public Behaviour {
public:
    // Speeds the sticks ask for at full deflection (m/s, degrees/s).
    float maxForwardSpeed = 20;
    float maxSideSpeed = 12;
    float maxClimbSpeed = 6;
    float maxDescentSpeed = 4;
    float maxYawRate = 70;
    // How fast velocity errors close (1/s) and the caps on the accelerations that does.
    float horizontalResponse = 1.2f;
    float maxHorizontalAcceleration = 8;
    float verticalResponse = 2.5f;
    float maxVerticalAcceleration = 8;
    // Attitude: degrees of tilt at full drive or strafe, how fast angle errors turn into turn
    // rate (1/s) and rate errors into angular acceleration (1/s), capped (rad/s^2).
    float maxTilt = 12;
    float attitudeResponse = 4;
    float angularResponse = 6;
    float maxAngularAcceleration = 12;
    // Optional child shown tilted while the body stays level.
    Ref<GameObject> tiltModel;
    // Rotor speed (0..1) in a hover with the sticks centred; full deflection gives 1.
    float hoverRotorSpeed = 0.65f;
    // Raised each time the controller becomes active and enabled, before it arms itself.
    Event activated;

    // Player input, clamped to -1..1 (non-finite values read as 0).
    void Strafe(float value);
    void Drive(float value);
    void Turn(float value);
    void Lift(float value);
    void SetInput(float strafe, float drive, float turn, float lift);
    const DroneInput& playerInput() const { return player_; }

    // Replaces the player's input until ClearScriptedInput.
    void SetScriptedInput(float strafe, float drive, float turn, float lift);
    void ClearScriptedInput();
    bool scripted() const { return scripted_; }

    // What the flight model flies by this step.
    const DroneInput& input() const { return scripted_ ? script_ : player_; }
    // 0 while the controller does not fly (disabled, inactive, no body or a kinematic one),
    // else between hoverRotorSpeed and 1 with the stick deflection.
    float rotorSpeed() const;
    // The tilt (degrees, pitch x and roll z) the controller is heading for at this input.
    Vector3 targetTilt() const;

    void OnEnable() override;
    void FixedUpdate() override;

private:
    Rigidbody* FlyingBody() const;
    void TiltModel(const Vector3& tilt, float dt);

    DroneInput player_;
    DroneInput script_;
    bool scripted_ = false;
    Vector3 modelTilt_;  // the model child's smoothed tilt, degrees
};

}  // namespace quill
