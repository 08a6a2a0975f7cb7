#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class RectTransform;

// The failure dialog of the older trailer controller: an interstitial, the panel scaled in,
// play frozen; "Restart" replays the mission, "GoToMenu" leaves for the menu. It offers no
// rewarded continue (see the folder's README).
class MissionFailedDialog : public Behaviour {
public:
    Ref<RectTransform> backGroundRectTrans;

    void OnEnable() override;

    // Freezes play (time scale 0.001); scheduled 0.26 s after opening.
    void GamePause();
    void Buttons(const std::string& name);
    void DisableDialog();

private:
    void Unfreeze();
};

}  // namespace quill
