#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/script/Routine.h"

namespace quill {

// A rewarded video offered by the object's appearance alone: from the first start it polls the
// wrapper once a second of game time until a video is loaded, then shows that one video. A
// watched video pays the coins the request carries (100) into "PlayerEarning".
class RewardedVideoCoin : public Behaviour {
public:
    static constexpr int kCoins = 100;

    void Start() override;

    Routine LoadingwaitRewarded();
    void RewardedCallBack(const std::string& status, const std::string& strArgs, int earnedCoins);

    // The request has been made (at most once per component).
    bool asked() const { return asked_; }

private:
    bool asked_ = false;
};

}  // namespace quill
