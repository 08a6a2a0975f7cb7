#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class Text;

// The mission-complete dialog, opened by NGameController activating its object. Opening pays
// the reward, shows it and the time left, moves the session on to the next mission, records
// the mode's progress (opening the next mode after its ninth level), asks for an interstitial,
// may start the store's in-app review, and offers one rewarded video that pays the reward
// again. "Next" fades it out and moves on: the gameplay scene is reloaded after Sports levels
// 2 and 5, otherwise the controller starts the next mission in place.
class MissionCompletedDialog : public Behaviour {
public:
    Ref<Text> youEarnedText;
    Ref<Text> timeText;
    Ref<GameObject> vidoeAdNotAvailableDialog;
    Ref<GameObject> nativeAdObject;
    Ref<GameObject> nextButton;
    Ref<GameObject> resetButton;
    Ref<GameObject> rvButtonOld;
    Ref<GameObject> rvButtonNew;

    void OnEnable() override;

    void SetMissionState();
    void Buttons(const std::string& name);
    void RewardedCallBack(const std::string& status, const std::string& strArgs, int earnedCoins);
    void OnRewardedAdCompleted();
    void DisableDialog();

    // The doubled reward was paid in this opening.
    bool rewardDoubled() const { return doubled_; }

private:
    void CloseChallenge();
    void StartReview();
    GameObject* VisibleRvButton() const;

    bool doubled_ = false;
    int64_t opening_ = 0;  // which opening a video answers
};

}  // namespace quill
