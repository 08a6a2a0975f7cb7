#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class RectTransform;

// The pause menu. Opening it mutes every sound at once, pops the panel in and 0.26 s later all
// but stops game time (0.0001); it may ask for a static interstitial. "Resume" shrinks it away,
// "Restart" reloads the scene with the session as it is, "GoToMenu" leaves, "Settings" opens the
// settings dialog on top. "Pause" (the scene's pause button) opens it.
class GamePausedDialog : public Behaviour {
public:
    static constexpr float kPauseScale = 0.0001f;

    Ref<RectTransform> backGroundRectTrans;
    Ref<GameObject> settingsDialog;

    void OnEnable() override;
    void OnDisable() override;

    void PauseGame();
    void DisableDialog();
    void Buttons(const std::string& name);

private:
    void Unfreeze();
};

}  // namespace quill
