#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class RectTransform;

// Opened when the player's vehicle falls into water: an interstitial, the panel scaled in,
// play frozen. A watched rewarded video puts the vehicle back on the mission's first spawn point
// and play goes on.
class DrownedDialog : public Behaviour {
public:
    Ref<RectTransform> backGroundRectTrans;

    void OnEnable() override;

    // Freezes play (time scale 0.001); scheduled 0.26 s after opening.
    void GamePause();
    void Buttons(const std::string& name);
    void RewardedCallBack(const std::string& status, const std::string& strArgs, int earnedCoins);
    void onRewardedVideoFinished();
    void DisableDialog();

private:
    void Unfreeze();
};

}  // namespace quill
