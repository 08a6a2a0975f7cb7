/*
 * Shows the failure panel, stops play once it has scaled in, and leaves by one of two buttons,
 * both of which restore the time scale and reset the session before loading anything.
 */
#include "game/dialogs/MissionFailedDialog.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/dialogs/DialogActions.h"
#include "game/session/GameManager.h"

namespace quill {

void MissionFailedDialog::OnEnable() {
    DialogActions::ShowInterstitial();
    Tween::Scale(&DialogActions::Need(*this, backGroundRectTrans, "backGroundRectTrans"), {1, 1, 1},
                 DialogActions::kTweenSeconds);
    // Put off until the scaling is over, so the panel stands at full size when play stops.
    Invoke("GamePause", DialogActions::kAfterTween);
}

void MissionFailedDialog::GamePause() {
    Time::timeScale = DialogActions::kFreezeScale;
}

// Play runs again at normal speed, and a pause still to come is called off.
void MissionFailedDialog::Unfreeze() {
    // A button pressed 0.1 s after opening comes before the pause due at 0.26 s, which could
    // otherwise freeze play again after the line below.
    CancelInvoke("GamePause");
    Time::timeScale = 1;
}

void MissionFailedDialog::Buttons(const std::string& name) {
    if (name == "GoToMenu") {
        Unfreeze();
        GameManager::Instance().Reset();
        DialogActions::GoToMenu();
    } else if (name == "Restart") {
        Unfreeze();
        GameManager::Instance().Reset();
        DialogActions::ReloadScene();
    }
}

// Only hides the panel; the time scale stays as it is.
void MissionFailedDialog::DisableDialog() {
    gameObject()->SetActive(false);
}

namespace {
Registration<MissionFailedDialog, Behaviour> missionFailedDialogType(
    "MissionFailedDialog", [](auto& t) {
        t.Field("backGroundRectTrans", &MissionFailedDialog::backGroundRectTrans);
        t.Method("GamePause", &MissionFailedDialog::GamePause);
        t.Method("Buttons", &MissionFailedDialog::Buttons);
        t.Method("DisableDialog", &MissionFailedDialog::DisableDialog);
    });
}  // namespace

}  // namespace quill
