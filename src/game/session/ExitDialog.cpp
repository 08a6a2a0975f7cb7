/*
 * Scales the panel up on opening and dispatches button presses by name. "No" shrinks the panel and
 * then deactivates the object, while the other two answers go to Application; an unknown name does
 * nothing.
 */
#include "game/session/ExitDialog.h"

#include "engine/core/Application.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/ConfigManager.h"
#include "game/session/StoreLinks.h"

namespace quill {

void ExitDialog::OnEnable() {
    Tween::Scale(backGroundRectTrans, Vector3::one(), kScaleSeconds);
    if (ConfigManager::_instance->ShowAdOnExit) ConfigManager::_instance->ShowStaticInterstitial();
}

void ExitDialog::Buttons(const std::string& name) {
    if (name == "No") {
        Tween::Scale(backGroundRectTrans, Vector3{0.3f, 0.3f, 0.3f}, kScaleSeconds);
        // The shrink runs for the same 0.25 s as this delay, so the object must stay active until
        // then or the animation would not be seen.
        Invoke("DisableDialog", kScaleSeconds);
    } else if (name == "RateUs") {
        Application::OpenURL(StoreLinks::ThisApp());
    } else if (name == "Yes") {
        Application::Quit();
    }
}

void ExitDialog::DisableDialog() {
    gameObject()->SetActive(false);
}

namespace {
Registration<ExitDialog, Behaviour> exitDialogType("ExitDialog", [](auto& t) {
    t.Field("backGroundRectTrans", &ExitDialog::backGroundRectTrans);
    t.Method("Buttons", &ExitDialog::Buttons);
    t.Method("DisableDialog", &ExitDialog::DisableDialog);
});
}  // namespace

}  // namespace quill
