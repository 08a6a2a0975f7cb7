/*
 * Keeps the latest state of the on-screen controls and the accelerometer in statics, and maps it
 * to driver inputs for a controller type. Writers store values at any time and Read only samples
 * them, so a control holds its last value until it is written again or ReleaseAll runs.
 */
#include "packages/vehicle/KestroMobileInput.h"

#include <algorithm>
#include <cmath>

#include "packages/vehicle/KestroSettings.h"

namespace quill {

void KestroMobileInput::SetButton(Button b, float value) {
    // The enum value is the index, so buttons_ needs one slot per Button.
    buttons_[int(b)] = std::clamp(value, 0.0f, 1.0f);
}

float KestroMobileInput::button(Button b) {
    return buttons_[int(b)];
}

void KestroMobileInput::SetSteeringWheel(float steer) {
    wheel_ = std::clamp(steer, -1.0f, 1.0f);
}

void KestroMobileInput::SetJoystick(Vector2 value) {
    const float len = std::sqrt(value.x * value.x + value.y * value.y);
    // Shortens without turning: (3, 4) has length 5 and becomes (0.6, 0.8).
    stick_ = len > 1 ? Vector2{value.x / len, value.y / len} : value;
}

void KestroMobileInput::SetAccelerometer(Vector3 acceleration) {
    accel_ = acceleration;
}

KestroInputs KestroMobileInput::Read(KestroControllerType type) {
    KestroInputs in;
    in.gas = button(Button::Gas);
    in.brake = button(Button::Brake);
    in.handbrake = button(Button::Handbrake);
    const float buttonsSteer = button(Button::Right) - button(Button::Left);
    switch (type) {
        case KestroControllerType::TouchButtons:
            in.steer = buttonsSteer;
            break;
        case KestroControllerType::SteeringWheel:
            in.steer = wheel_;
            break;
        case KestroControllerType::Tilt:
            // May exceed full lock until Clamped below: 6 m/s^2 at a sensitivity of 0.2 gives 1.2,
            // returned as 1.
            in.steer = accel_.x * KestroSettings::tiltSensitivity();
            break;
        case KestroControllerType::Joystick:
            in.steer = stick_.x;
            // Replaces the pedal buttons' values read above, while the handbrake button stays in
            // force. A stick y of -0.4 gives gas 0 and brake 0.4.
            in.gas = std::max(0.0f, stick_.y);
            in.brake = std::max(0.0f, -stick_.y);
            break;
        case KestroControllerType::Keyboard:
        case KestroControllerType::Gamepad:
            // Both steering controls add up, and Clamped limits the sum: Right at 1 plus wheel 0.5
            // returns 1.
            in.steer = buttonsSteer + wheel_;
            break;
    }
    return in.Clamped();
}

void KestroMobileInput::ReleaseAll() {
    std::fill(std::begin(buttons_), std::end(buttons_), 0.0f);
    wheel_ = 0;
    stick_ = {};
    accel_ = {};
}

}  // namespace quill
