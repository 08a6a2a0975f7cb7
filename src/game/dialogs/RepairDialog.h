#pragma once
#include "game/dialogs/RecoveryDialog.h"

namespace quill {

// Opened when the vehicle's health reaches zero: an interstitial, the panel scaled in, play
// frozen. A watched rewarded video repairs the vehicle (health 100, full bar) and play goes on.
class RepairDialog : public RecoveryDialog {
protected:
    void Recover() override;
};

}  // namespace quill
