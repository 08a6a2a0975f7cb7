#include "game/dialogs/DrownedDialog.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/dialogs/DialogActions.h"
#include "game/mission/ListEntry.h"
#include "game/mission/NGameController.h"
#include "game/mission/NMissionController.h"
#include "game/session/GameManager.h"
#include "packages/vehicle/KestroCamera.h"
#include "packages/vehicle/KestroCarController.h"

namespace quill {

void DrownedDialog::OnEnable() {
    DialogActions::ShowInterstitial();
    Tween::Scale(&DialogActions::Need(*this, backGroundRectTrans, "backGroundRectTrans"), {1, 1, 1},
                 DialogActions::kTweenSeconds);
    Invoke("GamePause", DialogActions::kAfterTween);
}

void DrownedDialog::GamePause() {
    Time::timeScale = DialogActions::kFreezeScale;
}

// Play runs again at normal speed, and a pause still to come is called off.
void DrownedDialog::Unfreeze() {
    CancelInvoke("GamePause");
    Time::timeScale = 1;
}

void DrownedDialog::Buttons(const std::string& name) {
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

void DrownedDialog::RewardedCallBack(const std::string& status, const std::string&, int) {
    if (DialogActions::RewardEarned(status)) onRewardedVideoFinished();
}

void DrownedDialog::onRewardedVideoFinished() {
    Unfreeze();
    NGameController& controller = DialogActions::Controller(*this);
    GameObject* holder = SetEntry(controller, controller.missions,
                                  GameManager::Instance().missionNumber, "missions");
    auto* mission = holder->GetComponent<NMissionController>();
    if (!mission)
        throw std::invalid_argument("DrownedDialog: no NMissionController on '" + holder->name +
                                    "'");
    Transform* spawn = SetEntry(*mission, mission->carSpawnPositions, 0, "carSpawnPositions");
    // The player's vehicle; with none marked, the first the scene holds.
    KestroCarController* vehicle = KestroCarController::playerVehicle();
    if (!vehicle) vehicle = FindObjectOfType<KestroCarController>();
    if (vehicle) {
        // Out of the water with every motion stopped, so it does not land still sinking.
        vehicle->Teleport(spawn->position(), spawn->rotation());
    } else {
        Debug::LogWarning("DrownedDialog: no vehicle to take out of the water");
    }
    GameObject* cam = controller.kestroCam.get();
    if (KestroCamera* follow = cam ? cam->GetComponentInChildren<KestroCamera>(true) : nullptr)
        follow->ResetCamera();
    else
        Debug::LogWarning("DrownedDialog: no KestroCamera on NGameController.kestroCam");
    gameObject()->SetActive(false);
}

void DrownedDialog::DisableDialog() {
    gameObject()->SetActive(false);
}

namespace {
Registration<DrownedDialog, Behaviour> dialogType("DrownedDialog", [](auto& t) {
    t.Field("backGroundRectTrans", &DrownedDialog::backGroundRectTrans);
    t.Method("GamePause", &DrownedDialog::GamePause);
    t.Method("Buttons", &DrownedDialog::Buttons);
    t.Method("onRewardedVideoFinished", &DrownedDialog::onRewardedVideoFinished);
    t.Method("DisableDialog", &DrownedDialog::DisableDialog);
});
}  // namespace

}  // namespace quill
