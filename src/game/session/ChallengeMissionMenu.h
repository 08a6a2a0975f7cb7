#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class RectTransform;
class SubLevels;

// The challenge grid's unlock offer: a video button over the first locked
// challenge level opens it for a rewarded video. "UnlockChallenge" is one more
// than the last open level's index (1-5), "Challenge" the count of levels
// opened beyond the first.
class ChallengeMissionMenu : public Behaviour {
public:
    static constexpr int kFirstUnlock = 1;

    Ref<SubLevels> subL;
    Ref<RectTransform> videoAdButton;
    std::vector<Ref<RectTransform>> rectT;

    void Awake() override;
    void OnEnable() override;

    void Next();
    void WatchVideoAd();
    void RewardedCallBack(const std::string& status, const std::string& strArgs, int earnedCoins);
    void UnlockLevelOnRewarded();

    // A video has been asked for and has not ended yet.
    bool waitingForVideo() const { return waiting_; }

private:
    static void StoreUnlock();

    bool waiting_ = false;
};

}  // namespace quill
