#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "packages/vehicle/KestroControllerType.h"
#include "packages/vehicle/KestroInputs.h"

namespace quill {

// The on-screen controls' shared state: the touch buttons, the steering wheel and the joystick
// write into it; the accelerometer is set by the platform layer (or a test). Read() turns it
// into inputs for a controller type:
// - TouchButtons: pedals and left/right buttons;
// - SteeringWheel: pedals and the wheel;
// - Tilt: pedals and the sideways acceleration times KestroSettings::tiltSensitivity();
// - Joystick: stick x steers, up is gas, down is brake; the handbrake button still counts;
// - desktop types: the touch buttons and the wheel if shown (a desktop build may show them).
class KestroMobileInput {
public:
    enum class Button { Gas, Brake, Handbrake, Left, Right };

    static void SetButton(Button button, float value);
    static float button(Button button);
    static void SetSteeringWheel(float steer);  // -1..1
    static float steeringWheel() { return wheel_; }
    static void SetJoystick(Vector2 value);  // unit disc
    static Vector2 joystick() { return stick_; }
    // Device acceleration in m/s^2, x to the right of the screen held in landscape.
    static void SetAccelerometer(Vector3 acceleration);
    static Vector3 accelerometer() { return accel_; }

    static KestroInputs Read(KestroControllerType type);

    // Everything released (and the accelerometer level).
    static void ReleaseAll();

private:
    static inline float buttons_[5] = {0, 0, 0, 0, 0};
    static inline float wheel_ = 0;
    static inline Vector2 stick_;
    static inline Vector3 accel_;
};

}  // namespace quill
