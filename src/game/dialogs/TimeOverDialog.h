#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class RectTransform;

// The time-over dialog, opened by NGameController when the countdown runs out: an interstitial,
// the panel scaled in, play frozen. A watched rewarded video resumes the mission with 02:10 on
// the clock; "Restart" replays it, "GoToMenu" leaves for the menu.
class TimeOverDialog : public Behaviour {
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
