/*
 * Keeps the controller choice, its frame and the dialog's closing together. A button press arrives
 * as a name in Buttons, ControllerFor turns it into a type, HighlighterX gives the place for the
 * frame, and the type is then stored in KestroSettings. Start reads that same setting back, so the
 * frame first stands over the controller in use.
 */
#include "game/session/SettingsDialog.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/ConfigManager.h"
#include "packages/vehicle/KestroSettings.h"

namespace quill {

float SettingsDialog::HighlighterX(KestroControllerType type) {
    switch (type) {
        case KestroControllerType::Tilt:
            return 186;
        case KestroControllerType::SteeringWheel:
            return -186;
        default:
            return 12;
    }
}

std::optional<KestroControllerType> SettingsDialog::ControllerFor(const std::string& name) {
    if (name == "Steering") return KestroControllerType::SteeringWheel;
    if (name == "Buttons") return KestroControllerType::TouchButtons;
    if (name == "Accelerometer") return KestroControllerType::Tilt;
    return std::nullopt;
}

// ConfigManager::_instance has to be set before the dialog is enabled, since the flag is read
// through it each time.
void SettingsDialog::OnEnable() {
    if (ConfigManager::_instance->ShowAdOnPause) ConfigManager::_instance->ShowStaticInterstitial();
}

void SettingsDialog::Start() {
    MoveHighlighter(HighlighterX(KestroSettings::controllerType()));
}

void SettingsDialog::Buttons(const std::string& name) {
    // "Steering" gives SteeringWheel, so the frame goes to x = -186. "Ok" is no controller and
    // closes the dialog; other names do nothing.
    if (auto type = ControllerFor(name)) {
        MoveHighlighter(HighlighterX(*type));
        KestroSettings::SetControllerType(*type);
    } else if (name == "Ok") {
        DisableDialog();
    }
}

void SettingsDialog::DisableDialog() {
    gameObject()->SetActive(false);
}

// The slide drives x alone, while the jump writes the whole local position with y and z at 0.
void SettingsDialog::MoveHighlighter(float x) {
    // A paused game (time scale 0.0001) would never finish the slide.
    if (Time::timeScale > 0.5f)
        Tween::MoveLocalX(highLighter, x, kMoveSeconds);
    else
        highLighter->transform()->SetLocalPosition(Vector3{x, 0, 0});
}

namespace {
Registration<SettingsDialog, Behaviour> settingsDialogType("SettingsDialog", [](auto& t) {
    t.Field("backGroundRectTrans", &SettingsDialog::backGroundRectTrans);
    t.Field("highLighter", &SettingsDialog::highLighter);
    t.Field("controllersPosition", &SettingsDialog::controllersPosition);
    t.Method("Buttons", &SettingsDialog::Buttons);
    t.Method("DisableDialog", &SettingsDialog::DisableDialog);
});
}  // namespace

}  // namespace quill
