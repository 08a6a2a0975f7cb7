#pragma once
#include "packages/vehicle/KestroInputs.h"

namespace quill {

// What the player asks of the player's vehicle now: the desktop devices and the on-screen
// controls of the current controller type together, or nothing while the controls are off
// (KestroMobileControls::PlayerInputAllowed).
class KestroPlayerInput {
public:
    static KestroInputs Read();
    // Everything released: desktop devices and on-screen controls.
    static void ReleaseAll();
};

}  // namespace quill
