/*
 * Shows a pause panel that mutes the sound at once, scales its background up and slows play only
 * after that tween. Sound and speed are restored separately: OnDisable brings back the volume
 * alone, so Resume, GoToMenu and Restart each call Unfreeze for the speed.
 */
#include "game/dialogs/GamePausedDialog.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/dialogs/DialogActions.h"

namespace quill {

namespace {
// Resume shrinks the background to this scale, and the next opening grows it back to 1 from there.
constexpr float kShrunk = 0.3f;
}

void GamePausedDialog::OnEnable() {
    AudioListener::volume = 0;
    Tween::Scale(&DialogActions::Need(*this, backGroundRectTrans, "backGroundRectTrans"), {1, 1, 1},
                 DialogActions::kTweenSeconds);
    // 0.26 s is just past the 0.25 s tween, so the freeze does not catch the panel half grown.
    Invoke("PauseGame", DialogActions::kAfterTween);
    if (DialogActions::ShowAdOnPause()) DialogActions::ShowStaticInterstitial();
}

void GamePausedDialog::OnDisable() {
    AudioListener::volume = 1;
}

void GamePausedDialog::PauseGame() {
    Time::timeScale = kPauseScale;
}

void GamePausedDialog::DisableDialog() {
    gameObject()->SetActive(false);
}

// Normal speed again, and a pause still to come is called off.
void GamePausedDialog::Unfreeze() {
    // If Resume is pressed 0.1 s after opening, PauseGame would otherwise still fire at 0.26 s and
    // freeze play again.
    CancelInvoke("PauseGame");
    Time::timeScale = 1;
}

void GamePausedDialog::Buttons(const std::string& name) {
    if (name == "Pause") {
        gameObject()->SetActive(true);
    } else if (name == "Resume") {
        Unfreeze();
        Tween::Scale(&DialogActions::Need(*this, backGroundRectTrans, "backGroundRectTrans"),
                     {kShrunk, kShrunk, kShrunk}, DialogActions::kTweenSeconds);
        // Waits out the shrink; switching the object off then lets OnDisable bring the volume
        // back.
        Invoke("DisableDialog", DialogActions::kTweenSeconds);
    } else if (name == "GoToMenu") {
        Unfreeze();
        // This path does not switch the panel off itself, so it cannot count on OnDisable for the
        // volume here.
        AudioListener::volume = 1;
        DialogActions::GoToMenu();
    } else if (name == "Settings") {
        DialogActions::Need(*this, settingsDialog, "settingsDialog").SetActive(true);
    } else if (name == "Restart") {
        // The session is kept as it is: no GameManager.Reset() here.
        Unfreeze();
        AudioListener::volume = 1;
        DialogActions::ReloadScene();
    }
}

namespace {
Registration<GamePausedDialog, Behaviour> gamePausedDialogType("GamePausedDialog", [](auto& t) {
    t.Field("backGroundRectTrans", &GamePausedDialog::backGroundRectTrans);
    t.Field("settingsDialog", &GamePausedDialog::settingsDialog);
    t.Method("PauseGame", &GamePausedDialog::PauseGame);
    t.Method("DisableDialog", &GamePausedDialog::DisableDialog);
    t.Method("Buttons", &GamePausedDialog::Buttons);
});
}  // namespace

}  // namespace quill
