#pragma once
#include <string>
#include <vector>

namespace quill {

// How the player drives. The first two read the desktop devices; the others are the on-screen
// controller types of a phone.
enum class KestroControllerType {
    Keyboard,
    Gamepad,
    SteeringWheel,
    TouchButtons,
    Tilt,
    Joystick,
};

inline bool IsMobileControllerType(KestroControllerType t) {
    return t != KestroControllerType::Keyboard && t != KestroControllerType::Gamepad;
}

// Names as content and the scenario runner write them, in enum order.
inline const std::vector<std::string>& KestroControllerTypeNames() {
    static const std::vector<std::string> names{"Keyboard",     "Gamepad", "SteeringWheel",
                                                "TouchButtons", "Tilt",    "Joystick"};
    return names;
}

}  // namespace quill
