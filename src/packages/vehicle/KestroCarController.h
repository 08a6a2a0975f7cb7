#pragma once
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "packages/vehicle/KestroInputs.h"
#include "packages/vehicle/KestroPowertrain.h"

namespace quill {

class Rigidbody;
class KestroWheelCollider;
class WheelCollider;

// The kit's vehicle controller, on the object with the vehicle's Rigidbody. Each physics step
// it takes one set of inputs - scripted (SetScriptedInput) if a script holds it, else the
// player's if this is the player's vehicle (KestroPlayerVehicle), else none - and drives the
// wheels (KestroWheelCollider beside a WheelCollider; `wheels`, or every one below it on this
// body when the list is empty):
// - motor torque from gas through KestroPowertrain (automatic gears, torque curve, maxspeed),
//   shared by the driven wheels; braking at a standstill selects reverse (brake then drives
//   backwards up to maxReverseSpeed and gas brakes), gas at a standstill selects forward;
// - brakeTorque per braked wheel, handbrakeTorque on handbrake wheels, a little engine braking
//   with no pedal pressed, and a hold at a standstill so a parked vehicle stays put;
// - steering up to maxSteerAngle, narrowing to highSpeedSteerAngle at
//   highSpeedSteerAngleAtSpeed km/h, turned at steerSpeed degrees per second;
// - anti-roll bars between the left and right wheel of each axle (front value on the foremost
//   axle, rear value on the others);
// - the centre of mass at the `COM` marker, when there is one.
// `speed` is km/h whatever the direction; `direction` 1 forward, -1 in reverse.
class KestroCarController : public Behaviour {
public:
    bool canControl = true;
    bool engineRunning = true;
    // Becomes the player's vehicle when it comes into play.
    bool registerAsPlayer = true;

    float maxspeed = 160;
    float maxReverseSpeed = 35;
    float engineTorque = 2500;
    int totalGears = 5;
    float gearShiftingDelay = 0.2f;
    float gearTorqueDrop = 0.5f;
    float minEngineRPM = 800;
    float maxEngineRPM = 6500;
    std::vector<Vector2> torqueCurve{{0, 0.7f}, {0.6f, 1.0f}, {1, 0.85f}};

    float brakeTorque = 3000;
    float handbrakeTorque = 6000;
    float engineBrakeTorque = 100;
    // Below this speed (km/h) the brake selects reverse and gas forward.
    float reverseEngageSpeed = 2;

    float maxSteerAngle = 35;
    float highSpeedSteerAngle = 10;
    float highSpeedSteerAngleAtSpeed = 100;
    float steerSpeed = 150;

    float antiRollFrontHorizontal = 1000;
    float antiRollRearHorizontal = 1000;
    Ref<GameObject> COM;
    // How far above where it stands a reset puts the vehicle before it drops onto its wheels.
    float resetHeight = 0.5f;

    std::vector<Ref<KestroWheelCollider>> wheels;

    // The controller of the player's vehicle, or null.
    static KestroCarController* playerVehicle();
    bool isPlayerVehicle() const;

    // Scripts (the scenario `drive` step, the autopilot) drive through here; while set it
    // replaces player input.
    void SetScriptedInput(const KestroInputs& inputs);
    void ClearScriptedInput();
    bool isScripted() const { return scripted_; }

    // The inputs of the last physics step.
    const KestroInputs& inputs() const { return inputs_; }
    float gasInput() const { return inputs_.gas; }
    float brakeInput() const { return inputs_.brake; }
    float steerInput() const { return inputs_.steer; }
    float handbrakeInput() const { return inputs_.handbrake; }

    float speed() const { return speed_; }
    float forwardSpeed() const { return forwardSpeed_; }  // km/h, negative backwards
    int direction() const { return direction_; }
    int currentGear() const { return powertrain_.currentGear(); }
    bool changingGear() const { return powertrain_.changingGear(); }
    float engineRPM() const { return powertrain_.engineRPM(); }
    // The wheels' steer angle now (degrees, positive right) and the most it may be now.
    float steerAngle() const { return steerAngle_; }
    float steerLimit() const;

    void StartEngine() { engineRunning = true; }
    void KillEngine() { engineRunning = false; }
    void SetCanControl(bool on) { canControl = on; }
    // Upright where it stands (heading kept), lifted by resetHeight, every motion stopped,
    // first gear forward.
    void ResetVehicle();
    // A reset that also restarts the engine.
    void Repair();
    // To a new place, every motion stopped.
    void Teleport(const Vector3& position, const Quaternion& rotation);

    // From the foremost to the rearmost axle, metres; and the middle of the undriven-steer
    // (rear) axle in the world, what a driver turns about.
    float wheelBase() const;
    Vector3 rearAxlePosition() const;
    // The wheels it drives, found at the first physics step (or from `wheels`).
    std::vector<KestroWheelCollider*> Wheels() const;
    void RefreshWheels() { collected_ = false; }

    Rigidbody* rigidbody() const;

    void OnEnable() override;
    void FixedUpdate() override;

private:
    struct Axle {
        Ref<KestroWheelCollider> left, right;
        float z = 0;
    };
    void Collect();
    void SyncPowertrain();
    void ApplyCenterOfMass(Rigidbody* rb);
    KestroInputs ReadInputs() const;
    void SelectDirection(const KestroInputs& in);
    void DriveWheels(const KestroInputs& in, float dt);
    void AntiRoll(Rigidbody* rb);
    static float Travel(const WheelCollider* wc, bool& grounded);
    void StopMotion();

    KestroPowertrain powertrain_;
    KestroInputs inputs_;
    KestroInputs scriptedInputs_;
    bool scripted_ = false;
    int direction_ = 1;
    float steerAngle_ = 0;
    float speed_ = 0;
    float forwardSpeed_ = 0;

    bool collected_ = false;
    std::vector<Ref<KestroWheelCollider>> found_;
    std::vector<Axle> axles_;
    Vector3 appliedCom_;
    bool comApplied_ = false;
};

}  // namespace quill
