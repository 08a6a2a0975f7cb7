/*
 * Gives the player 2 minutes 10 seconds more once the base class has unfrozen play after a watched
 * video.
 */
#include "game/dialogs/TimeOverDialog.h"

#include "game/dialogs/DialogActions.h"
#include "game/mission/NGameController.h"

namespace quill {

void TimeOverDialog::Recover() {
    DialogActions::Controller(*this).SetTime(2, 10);
}

namespace {
Registration<TimeOverDialog, RecoveryDialog> timeOverDialogType("TimeOverDialog", [](auto&) {});
}  // namespace

}  // namespace quill
