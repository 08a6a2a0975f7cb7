/*
 * Carries a loss dialog from opening to one of its exits. Opening schedules GamePause by name;
 * leaving, restarting and a rewarded video each go through Unfreeze before anything else. The
 * derived class supplies only Recover, the step that undoes its kind of loss.
 */
#include "game/dialogs/RecoveryDialog.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/dialogs/DialogActions.h"
#include "game/session/GameManager.h"

namespace quill {

void RecoveryDialog::OnEnable() {
    DialogActions::ShowInterstitial();
    Tween::Scale(&DialogActions::Need(*this, backGroundRectTrans, "backGroundRectTrans"), {1, 1, 1},
                 DialogActions::kTweenSeconds);
    // The freeze is delayed so that the panel can scale in first.
    Invoke("GamePause", DialogActions::kAfterTween);
}

void RecoveryDialog::GamePause() {
    Time::timeScale = DialogActions::kFreezeScale;
}

// Play runs again at normal speed, and a pause still to come is called off.
void RecoveryDialog::Unfreeze() {
    // Without this, a button pressed 0.1 s after opening could still be followed by the freeze due
    // at 0.26 s.
    CancelInvoke("GamePause");
    Time::timeScale = 1;
}

void RecoveryDialog::Buttons(const std::string& name) {
    if (name == "GoToMenu") {
        // The time scale is static and outlives this dialog, so it is restored before leaving.
        Unfreeze();
        DialogActions::GoToMenu();
    } else if (name == "Restart") {
        Unfreeze();
        GameManager::Instance().Reset();
        DialogActions::ReloadScene();
    } else if (name == "WatchAd") {
        // Play is not unfrozen here. The dialog stays open until a reward is earned, so after a
        // failed video the other buttons still serve.
        DialogActions::ShowRewarded(*this);
    }
}

void RecoveryDialog::RewardedCallBack(const std::string& status, const std::string&, int) {
    if (DialogActions::RewardEarned(status)) onRewardedVideoFinished();
}

// Recover runs at normal time scale and before the object is deactivated. Deactivating it lets the
// next loss run OnEnable again.
void RecoveryDialog::onRewardedVideoFinished() {
    Unfreeze();
    Recover();
    gameObject()->SetActive(false);
}

void RecoveryDialog::DisableDialog() {
    gameObject()->SetActive(false);
}

namespace {
Registration<RecoveryDialog, Behaviour> recoveryDialogType("RecoveryDialog", [](auto& t) {
    t.Field("backGroundRectTrans", &RecoveryDialog::backGroundRectTrans);
    t.Method("GamePause", &RecoveryDialog::GamePause);
    t.Method("Buttons", &RecoveryDialog::Buttons);
    t.Method("onRewardedVideoFinished", &RecoveryDialog::onRewardedVideoFinished);
    t.Method("RewardedCallBack", &RecoveryDialog::RewardedCallBack);
    t.Method("DisableDialog", &RecoveryDialog::DisableDialog);
});
}  // namespace

}  // namespace quill
