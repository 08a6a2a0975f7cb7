#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/script/Event.h"

namespace quill {

// A rewarded-video offer behind a button: `Watch()` asks the ads wrapper for a video and, once
// one has been watched to the end ("success"), runs `onRewarded` (the scene says what the reward
// is, such as the menu's 1000 coins). While its video is pending further presses are ignored.
class RewardedOffer : public Behaviour {
public:
    Event onRewarded;

    void Watch();
    void RewardedCallBack(const std::string& status, const std::string& strArgs, int earnedCoins);

    bool waitingForVideo() const { return waiting_; }

private:
    bool waiting_ = false;
};

}  // namespace quill
