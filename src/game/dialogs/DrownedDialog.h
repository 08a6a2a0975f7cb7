#pragma once
#include "game/dialogs/RecoveryDialog.h"

namespace quill {

// Opened when the player's vehicle falls into water: an interstitial, the panel scaled in,
// play frozen. A watched rewarded video puts the vehicle back where the mission started it (a
// car or truck on the first spawn point, a coupled trailer straight behind the truck, the
// helicopter on its own spawn point), stopped, and play goes on.
class DrownedDialog : public RecoveryDialog {
protected:
    void Recover() override;
};

}  // namespace quill
