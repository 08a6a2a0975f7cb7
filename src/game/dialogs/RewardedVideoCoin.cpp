/*
 * Waits for a rewarded video, shows it and adds its coins to the balance. Start begins a chain of
 * timed tries; the one that finds a video ends the chain. The answer goes through the component
 * while it exists and straight to Pay otherwise.
 */
#include "game/dialogs/RewardedVideoCoin.h"

#include "engine/core/Debug.h"
#include "engine/scene/Ref.h"
#include "game/session/CoinBalance.h"
#include "kit/ads/VornixMax.h"

namespace quill {

namespace {
// Uses no component state, so the video's callback can call it after the offer has gone.
void Pay(int coins) {
    Debug::Log("Earned Extra Coins");
    CoinBalance::Add(coins);
}
}  // namespace

void RewardedVideoCoin::Start() {
    StartCoroutine(LoadingwaitRewarded());
}

// Each try waits a second, then either starts its successor and ends or shows the video. If one
// becomes ready at 2.5 s, the tries at about 1 s and 2 s fail and the third shows it. The number
// of tries has no limit.
Routine RewardedVideoCoin::LoadingwaitRewarded() {
    co_await WaitForSeconds(1);
    if (!VornixMax::IsRewardedAdReady()) {
        StartCoroutine(LoadingwaitRewarded());
        co_return;
    }
    // No successor is started from here on, so a failed video is not asked for again.
    asked_ = true;
    // A video watched to the end pays even if this object has gone meanwhile.
    Ref<RewardedVideoCoin> self(this);
    VornixMax::ShowRewarded(
        [self](const std::string& status, const std::string& args, int coins) {
            if (RewardedVideoCoin* offer = self.get())
                offer->RewardedCallBack(status, args, coins);
            else if (status == "success")
                Pay(coins);
        },
        "gained", kCoins);
}

void RewardedVideoCoin::RewardedCallBack(const std::string& status, const std::string&,
                                         int earnedCoins) {
    Debug::Log("Success Status " + status);
    // A status other than these two is logged above and pays nothing.
    if (status == "success")
        Pay(earnedCoins);
    else if (status == "fail")
        Debug::Log("Rewarded Vide Fail");
}

namespace {
Registration<RewardedVideoCoin, Behaviour> rewardedVideoCoinType("RewardedVideoCoin", [](auto& t) {
    t.Method("LoadingwaitRewarded", &RewardedVideoCoin::LoadingwaitRewarded);
    t.Method("RewardedCallBack", &RewardedVideoCoin::RewardedCallBack);
    t.template ReadOnly<bool>("asked", [](const RewardedVideoCoin& r) { return r.asked(); });
});
}  // namespace

}  // namespace quill
