#pragma once
#include "game/dialogs/RecoveryDialog.h"

namespace quill {

// The time-over dialog, opened by NGameController when the countdown runs out: an interstitial,
// the panel scaled in, play frozen. A watched rewarded video resumes the mission with 02:10 on
// the clock; "Restart" replays it, "GoToMenu" leaves for the menu.
class TimeOverDialog : public RecoveryDialog {
protected:
    void Recover() override;
};

}  // namespace quill
