#include "game/dialogs/RepairDialog.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/dialogs/DialogActions.h"
#include "game/mission/NGameController.h"
#include "game/session/GameManager.h"

namespace quill {

void RepairDialog::OnEnable() {
    DialogActions::ShowInterstitial();
    Tween::Scale(&DialogActions::Need(*this, backGroundRectTrans, "backGroundRectTrans"), {1, 1, 1},
                 DialogActions::kTweenSeconds);
    Invoke("GamePause", DialogActions::kAfterTween);
}

void RepairDialog::GamePause() {
    Time::timeScale = DialogActions::kFreezeScale;
}

// Play runs again at normal speed, and a pause still to come is called off.
void RepairDialog::Unfreeze() {
    CancelInvoke("GamePause");
    Time::timeScale = 1;
}

void RepairDialog::Buttons(const std::string& name) {
    if (name == "GoToMenu") {
        Unfreeze();
        DialogActions::GoToMenu();
    } else if (name == "Restart") {
        Unfreeze();
        GameManager::Instance().Reset();
        DialogActions::ReloadScene();
    } else if (name == "WatchAd") {
        DialogActions::ShowRewarded(*this);
    }
}

void RepairDialog::RewardedCallBack(const std::string& status, const std::string&, int) {
    if (DialogActions::RewardEarned(status)) onRewardedVideoFinished();
}

void RepairDialog::onRewardedVideoFinished() {
    Unfreeze();
    NGameController& controller = DialogActions::Controller(*this);
    // 100, not the 1 a fresh vehicle starts with: the repaired one takes far more hits.
    controller.vehicleHealth = 100;
    DialogActions::Need(controller, controller.healthBar, "healthBar").SetFillAmount(1);
    gameObject()->SetActive(false);
}

void RepairDialog::DisableDialog() {
    gameObject()->SetActive(false);
}

namespace {
Registration<RepairDialog, Behaviour> dialogType("RepairDialog", [](auto& t) {
    t.Field("backGroundRectTrans", &RepairDialog::backGroundRectTrans);
    t.Method("GamePause", &RepairDialog::GamePause);
    t.Method("Buttons", &RepairDialog::Buttons);
    t.Method("onRewardedVideoFinished", &RepairDialog::onRewardedVideoFinished);
    t.Method("DisableDialog", &RepairDialog::DisableDialog);
});
}  // namespace

}  // namespace quill
