#include "packages/vehicle/KestroPlayerInput.h"

#include "packages/vehicle/KestroDesktopInput.h"
#include "packages/vehicle/KestroMobileControls.h"
#include "packages/vehicle/KestroMobileInput.h"
#include "packages/vehicle/KestroSettings.h"

namespace quill {

KestroInputs KestroPlayerInput::Read() {
    if (!KestroMobileControls::PlayerInputAllowed()) return {};
    const KestroControllerType type = KestroSettings::controllerType();
    // Keys count in every type: a desktop build may be set to a phone's controls.
    return KestroInputs::Combine(KestroDesktopInput::ReadAll(), KestroMobileInput::Read(type));
}

void KestroPlayerInput::ReleaseAll() {
    KestroDesktopInput::ReleaseAll();
    KestroMobileInput::ReleaseAll();
}

}  // namespace quill
