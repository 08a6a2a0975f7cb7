/*
 * Offers a way to skip the challenge intro. OnEnable uses a stored flag to tell the first showing
 * from later ones and schedules the button for those. SkipCinematic then finds the current
 * challenge's camera through the gameplay controller's field table and tells its BlackScreenAnim
 * to finish.
 */
#include "game/session/NChallengeDialog.h"

#include <string>

#include "engine/script/TypeInfo.h"
#include "engine/store/PlayerPrefs.h"
#include "game/session/BlackScreenAnim.h"
#include "game/session/GameManager.h"
#include "game/session/LateCall.h"
#include "game/session/PrefKeys.h"

namespace quill {

namespace {

// The holder NGameController.challengeMissions[challengeMissionNumber], read through the method
// tables: the gameplay controller builds on this folder, so it is not included here.
GameObject* CurrentChallengeHolder(std::string& why) {
    // Every failing step stores its reason in `why` and returns nullptr, so the caller can report
    // which link of the chain broke.
    Component* controller = LateCall::StaticInstance("NGameController");
    if (!controller) {
        why = "no NGameController.Instance";
        return nullptr;
    }
    const FieldInfo* field = controller->type()->FindField("challengeMissions");
    if (!field) {
        why = "NGameController has no field challengeMissions";
        return nullptr;
    }
    const Value list = field->get(controller);
    const int index = GameManager::Instance().challengeMissionNumber;
    // The negative test must come before the cast to size_t. With five entries, indexes 0 to 4
    // pass and 5 is refused.
    if (index < 0 || size_t(index) >= list.list.size()) {
        why = "NGameController.challengeMissions has no entry " + std::to_string(index);
        return nullptr;
    }
    // List entries carry object ids, so an unset or destroyed holder shows up only here, as a null
    // result.
    auto* holder = dynamic_cast<GameObject*>(Object::FindById(list.list[size_t(index)].id));
    if (!holder) why = "NGameController.challengeMissions[" + std::to_string(index) + "] is empty";
    return holder;
}

}  // namespace

void NChallengeDialog::OnEnable() {
    // The key's presence is what counts: the first showing writes it and schedules no button, and
    // later showings find it.
    if (PlayerPrefs::HasKey(PrefKeys::IsChallengeFirstTime))
        Invoke("EnableSkipButton", kSkipAfter);
    else
        PlayerPrefs::SetInt(PrefKeys::IsChallengeFirstTime, PrefKeys::kFlagValue);
}

void NChallengeDialog::EnableSkipButton() {
    skipButton->SetActive(true);
}

void NChallengeDialog::SkipCinematic() {
    std::string why;
    GameObject* holder = CurrentChallengeHolder(why);
    Transform* camera = holder ? holder->transform()->Find("CM vcam1") : nullptr;
    // Each reason is set only if the step before succeeded, so the message names the first
    // failure.
    if (holder && !camera) why = "'" + holder->name + "' has no child \"CM vcam1\"";
    BlackScreenAnim* intro =
        camera ? camera->gameObject()->GetComponent<BlackScreenAnim>() : nullptr;
    if (camera && !intro) why = "\"CM vcam1\" of '" + holder->name + "' has no BlackScreenAnim";
    // The intro then simply plays on.
    if (!intro) throw NullReferenceException("NChallengeDialog on '" + name() + "': " + why);
    // Reached only with the animation in hand. When the lookup throws, the dialog and its button
    // stay up.
    intro->BlackScreenAlphaFull();
    // Hidden again so that the next showing does not start with the button already visible.
    skipButton->SetActive(false);
    gameObject()->SetActive(false);
}

namespace {
Registration<NChallengeDialog, Behaviour> nChallengeDialogType("NChallengeDialog", [](auto& t) {
    t.Field("skipButton", &NChallengeDialog::skipButton);
    t.Method("EnableSkipButton", &NChallengeDialog::EnableSkipButton);
    t.Method("SkipCinematic", &NChallengeDialog::SkipCinematic);
});
}  // namespace

}  // namespace quill
