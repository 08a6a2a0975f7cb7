#include "game/dialogs/TimeOverDialog.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/dialogs/DialogActions.h"
#include "game/mission/NGameController.h"
#include "game/session/GameManager.h"

namespace quill {

void TimeOverDialog::OnEnable() {
    DialogActions::ShowInterstitial();
    Tween::Scale(&DialogActions::Need(*this, backGroundRectTrans, "backGroundRectTrans"), {1, 1, 1},
                 DialogActions::kTweenSeconds);
    Invoke("GamePause", DialogActions::kAfterTween);
}

void TimeOverDialog::GamePause() {
    Time::timeScale = DialogActions::kFreezeScale;
}

// Play runs again at normal speed, and a pause still to come is called off.
void TimeOverDialog::Unfreeze() {
    CancelInvoke("GamePause");
    Time::timeScale = 1;
}

void TimeOverDialog::Buttons(const std::string& name) {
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

void TimeOverDialog::RewardedCallBack(const std::string& status, const std::string&, int) {
    if (DialogActions::RewardEarned(status)) onRewardedVideoFinished();
}

void TimeOverDialog::onRewardedVideoFinished() {
    Unfreeze();
    DialogActions::Controller(*this).SetTime(2, 10);
    gameObject()->SetActive(false);
}

void TimeOverDialog::DisableDialog() {
    gameObject()->SetActive(false);
}

namespace {
Registration<TimeOverDialog, Behaviour> dialogType("TimeOverDialog", [](auto& t) {
    t.Field("backGroundRectTrans", &TimeOverDialog::backGroundRectTrans);
    t.Method("GamePause", &TimeOverDialog::GamePause);
    t.Method("Buttons", &TimeOverDialog::Buttons);
    t.Method("onRewardedVideoFinished", &TimeOverDialog::onRewardedVideoFinished);
    t.Method("DisableDialog", &TimeOverDialog::DisableDialog);
});
}  // namespace

}  // namespace quill
