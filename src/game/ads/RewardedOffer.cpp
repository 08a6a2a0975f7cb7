/*
 * Turns a button press into a rewarded-video request and its outcome into a scene event, with
 * `waiting_` as the gate between the two.
 */
#include "game/ads/RewardedOffer.h"

#include "engine/core/Debug.h"
#include "engine/script/TypeInfo.h"
#include "kit/ads/VornixMax.h"

namespace quill {

void RewardedOffer::Watch() {
    if (waiting_) return;
    waiting_ = true;
    // The answer can come after this offer is gone, so the callback holds a Ref and checks it
    // rather than using `this`.
    Ref<RewardedOffer> self(this);
    VornixMax::ShowRewarded(
        [self](const std::string& status, const std::string& args, int coins) {
            if (RewardedOffer* offer = self.get()) offer->RewardedCallBack(status, args, coins);
        },
        "gained", 100);
}

void RewardedOffer::RewardedCallBack(const std::string& status, const std::string&, int) {
    Debug::Log("Success Status " + status);
    // "succeeded" only says the video started; the outcome follows.
    if (status == "succeeded") return;
    // Cleared before the event runs, so a handler of `onRewarded` that calls Watch() is not turned
    // away.
    waiting_ = false;
    if (status == "success")
        onRewarded.Invoke();
    else
        Debug::Log("Rewarded Vide Fail");
}

namespace {
Registration<RewardedOffer, Behaviour> rewardedOfferType("RewardedOffer", [](auto& t) {
    t.Field("onRewarded", &RewardedOffer::onRewarded);
    t.Method("Watch", &RewardedOffer::Watch);
    t.template ReadOnly<bool>("waitingForVideo",
                              [](const RewardedOffer& o) { return o.waitingForVideo(); });
});
}  // namespace

}  // namespace quill
