#pragma once
#include "services/mediation/ConsentDialogState.h"

namespace quill {

// Handed to the SDK-initialised event.
struct MediationSdkConfiguration {
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

}  // namespace quill
