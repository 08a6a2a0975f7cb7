#pragma once
#include "game/dialogs/RecoveryDialog.h"

namespace quill {

// Opened when the player's vehicle falls into water: an interstitial, the panel scaled in,
// play frozen. A watched rewarded video puts the vehicle back on the mission's first spawn point
// and play goes on.
class DrownedDialog : public RecoveryDialog {
protected:
    void Recover() override;
};

}  // namespace quill
