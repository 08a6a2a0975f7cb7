#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class Text;

// The challenge missions' respawn button: `resetCount` respawns (3 each time the panel comes
// up), each putting the car back at the challenge's spawn point (NChallengeControl.ResetCar);
// once they are used up a press opens `rewardAdDialog`, whose rewarded ad gives 3 again.
class RespawnCar : public Behaviour {
public:
    static constexpr float kRespawns = 3;

    float resetCount = kRespawns;
    Ref<Text> resetCountText;
    Ref<GameObject> rewardAdDialog;

    // "RESPAWN", a line break and the count in green at size 60, in rich-text markup.
    static std::string Label(float count);

    void RespawnMyCar();
    void WatchVideoToGetMoreChance();
    void RewardedCallBack(const std::string& status, const std::string& strArgs, int earnedCoins);

    void OnEnable() override;

private:
    void OnRewardDone();
    void RefreshText();
};

}  // namespace quill
