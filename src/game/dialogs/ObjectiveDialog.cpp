/*
 * Picks one of two objective panels by the parity of the mission number, then lays out the
 * banner's whole life in Start: two alpha tweens and a timed close, with nothing left to do per
 * frame.
 */
#include "game/dialogs/ObjectiveDialog.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/dialogs/DialogActions.h"
#include "game/session/GameManager.h"

namespace quill {

namespace {
constexpr float kFade = 1;
constexpr float kShown = 5;
// Equals kShown + kFade, 5 + 1, so the object goes off just as the fade-out ends; change the three
// together.
constexpr float kClose = 6;
}  // namespace

void ObjectiveDialog::Start() {
    // Testing against 0 rather than 1 also counts negative odd numbers as odd, as -3 % 2 is -1.
    const bool truck = GameManager::Instance().mission_no % 2 != 0;
    DialogActions::Need(*this, truckObjectDialog, "truckObjectDialog").SetActive(truck);
    DialogActions::Need(*this, carTransporterObjectiveDialog, "carTransporterObjectiveDialog")
        .SetActive(!truck);
    Tween::Alpha(this, 1, kFade);
    Tween::Alpha(this, 0, kFade).SetDelay(kShown);
    Invoke("DeActivate", kClose);
}

void ObjectiveDialog::DeActivate() {
    gameObject()->SetActive(false);
}

namespace {
Registration<ObjectiveDialog, Behaviour> objectiveDialogType("ObjectiveDialog", [](auto& t) {
    t.Field("rectTrans", &ObjectiveDialog::rectTrans);
    t.Field("truckObjectDialog", &ObjectiveDialog::truckObjectDialog);
    t.Field("carTransporterObjectiveDialog", &ObjectiveDialog::carTransporterObjectiveDialog);
    t.Method("DeActivate", &ObjectiveDialog::DeActivate);
});
}  // namespace

}  // namespace quill
