#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace quill {

// The rewarded coin panel the fuel panel opens ("FreeCash"): the player watches a rewarded
// video and gets 2000 coins, shown at once in the balance text "UserEarningText".
//
// `ShowRewardedAd()` asks VornixMax for the video with "gained" and 100, like the game's other
// rewarded offers, and pays only on "success". One request at a time: while a video is asked
// for and not yet finished, further presses are ignored, since the wrapper would hand one reward
// to every pending request and pay it twice.
class QuillRewardedAd : public Behaviour {
public:
    static constexpr int kReward = 2000;

    // The "no video" dialog of the scene; the panel does not open it.
    Ref<GameObject> vidoeAdNotAvailableDialog;

    void Close();
    void ShowRewardedAd();
    // Pays the reward into "PlayerEarning" and refreshes the balance text.
    void onRewardedVideoFinished();
    // The ad callback of the request: pays on "success" only.
    void RewardedCallBack(const std::string& status, const std::string& argString, int argInt);

    // A video has been asked for and has not yet ended.
    bool waitingForVideo() const { return waiting_; }

private:
    static void Pay();

    bool waiting_ = false;
};

}  // namespace quill
