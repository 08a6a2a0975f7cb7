#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class RectTransform;

// What the time-over, repair and drowned dialogs share: opening shows an interstitial, scales
// the panel in and freezes play 0.26 s later; "GoToMenu" and "Restart" unfreeze and leave,
// "WatchAd" asks for a rewarded video, and a watched one unfreezes and calls Recover.
class RecoveryDialog : public Behaviour {
public:
    Ref<RectTransform> backGroundRectTrans;

    void OnEnable() override;

    // Freezes play (time scale 0.001); scheduled 0.26 s after opening.
    void GamePause();
    void Buttons(const std::string& name);
    void RewardedCallBack(const std::string& status, const std::string& strArgs, int earnedCoins);
    // Unfreezes, undoes the loss and closes the dialog.
    void onRewardedVideoFinished();
    void DisableDialog();

protected:
    // The dialog's own way back into the mission, after play is unfrozen.
    virtual void Recover() = 0;

private:
    void Unfreeze();
};

}  // namespace quill
