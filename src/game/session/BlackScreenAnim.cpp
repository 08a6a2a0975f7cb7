/*
 * Switches a challenge level from its intro dialog to play, and opens that dialog with its sound.
 * The challenge controls and the audio manager are reached by name through LateCall, so the class
 * and method names in the strings must match theirs.
 */
#include "game/session/BlackScreenAnim.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/session/LateCall.h"

namespace quill {

void BlackScreenAnim::BlackScreenAlphaFull() {
    challengeObjectDialog->SetActive(false);
    blackScreen->gameObject()->SetActive(true);
    Tween::Alpha(blackScreen, 1, 1);
    // Both tweens are started now, so the delay sets the order: opacity rises during the first
    // second, holds until 1.5 s and is back to 0 at 2.5 s.
    Tween::Alpha(blackScreen, 0, 1).SetDelay(1.5f);
    Component* controls = LateCall::ComponentOf(nChallengeControls.get(), "NChallengeControl");
    // By now the dialog is hidden and the flash is running; a throw leaves the reset button as it
    // was.
    if (!controls)
        throw NullReferenceException("BlackScreenAnim on '" + name() +
                                     "': nChallengeControls holds no NChallengeControl");
    LateCall::Call(controls, "ActivateControls");
    resetButton->SetActive(true);
}

void BlackScreenAnim::EnableChallengeObjectDialog() {
    LateCall::Call(LateCall::StaticInstance("NAudioManager"), "PlayDialogOpeningAudio");
    challengeObjectDialog->SetActive(true);
}

namespace {
Registration<BlackScreenAnim, Behaviour> blackScreenType("BlackScreenAnim", [](auto& t) {
    t.Field("blackScreen", &BlackScreenAnim::blackScreen);
    t.Field("nChallengeControls", &BlackScreenAnim::nChallengeControls);
    t.Field("challengeObjectDialog", &BlackScreenAnim::challengeObjectDialog);
    t.Field("resetButton", &BlackScreenAnim::resetButton);
    t.Method("BlackScreenAlphaFull", &BlackScreenAnim::BlackScreenAlphaFull);
    t.Method("EnableChallengeObjectDialog", &BlackScreenAnim::EnableChallengeObjectDialog);
});
}  // namespace

}  // namespace quill
