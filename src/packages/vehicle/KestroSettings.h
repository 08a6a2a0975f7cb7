#pragma once
#include "engine/scene/Component.h"
#include "packages/vehicle/KestroControllerType.h"

namespace quill {

// The kit's settings for this app run: which controller type drives the player's vehicle and
// how sensitive tilt steering is. Nothing here is stored; a new run starts from the defaults.
// A component type only so the reflection reaches the static values
// (`KestroSettings.controllerType`, by name or number); it is never placed in a scene.
class KestroSettings : public Component {
public:
    static KestroControllerType controllerType() { return controllerType_; }
    static void SetControllerType(KestroControllerType type);
    static bool isMobile() { return IsMobileControllerType(controllerType_); }

    // The mobile type chosen last (touch buttons until one is chosen), and a switch to it: what
    // a phone build selects at start-up.
    static KestroControllerType mobileControllerType() { return mobileType_; }
    static void UseMobileController() { SetControllerType(mobileType_); }

    // Steer per m/s^2 of sideways acceleration in the tilt type (full lock at 4 m/s^2).
    static float tiltSensitivity() { return tiltSensitivity_; }
    static void SetTiltSensitivity(float perMetrePerSecondSquared);

    // Back to the start-up values.
    static void Reset();

protected:
    KestroSettings() = default;

private:
    static inline KestroControllerType controllerType_ = KestroControllerType::Keyboard;
    static inline KestroControllerType mobileType_ = KestroControllerType::TouchButtons;
    static inline float tiltSensitivity_ = 0.25f;
};

}  // namespace quill
