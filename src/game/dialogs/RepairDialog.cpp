#include "game/dialogs/RepairDialog.h"

#include "engine/ui/Image.h"
#include "game/dialogs/DialogActions.h"
#include "game/mission/NGameController.h"

namespace quill {

void RepairDialog::Recover() {
    NGameController& controller = DialogActions::Controller(*this);
    // 100, not the 1 a fresh vehicle starts with: the repaired one takes far more hits.
    controller.vehicleHealth = 100;
    DialogActions::Need(controller, controller.healthBar, "healthBar").SetFillAmount(1);
}

namespace {
Registration<RepairDialog, RecoveryDialog> repairDialogType("RepairDialog", [](auto&) {});
}  // namespace

}  // namespace quill
