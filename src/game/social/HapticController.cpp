/*
 * Registers the vibration switch; the property goes through the getter and setter because the flag
 * behind it is a private field.
 */
#include "game/social/HapticController.h"

namespace quill {

namespace {
Registration<HapticController, Behaviour> hapticControllerType("HapticController", [](auto& t) {
    t.template Property<bool>(
        "IsEnable", [](const HapticController& h) { return h.IsEnable(); },
        [](HapticController& h, bool on) { h.SetIsEnable(on); });
    t.Method("ToggleVibrations", &HapticController::ToggleVibrations);
});
}  // namespace

}  // namespace quill
