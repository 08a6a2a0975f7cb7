/*
 * Plays a rewarded video and adds a fixed reward to the stored balance. ShowRewardedAd marks the
 * panel as waiting and starts the video; the answers go to RewardedCallBack while the panel lives,
 * and a success after that goes straight to Pay.
 */
#include "game/ads/QuillRewardedAd.h"

#include "engine/core/Debug.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "kit/ads/VornixMax.h"

namespace quill {

void QuillRewardedAd::Close() {
    gameObject()->SetActive(false);
}

void QuillRewardedAd::ShowRewardedAd() {
    if (waiting_) return;
    // Set before the call, so that an answer arriving inside ShowRewarded clears it and is not
    // overwritten. Until then further presses are ignored.
    waiting_ = true;
    // A video that ends after this panel has gone still pays: the player watched it.
    Ref<QuillRewardedAd> self(this);
    VornixMax::ShowRewarded(
        [self](const std::string& status, const std::string& argString, int argInt) {
            if (QuillRewardedAd* panel = self.get())
                panel->RewardedCallBack(status, argString, argInt);
            else if (status == "success")
                Pay();
        },
        "gained", 100);
}

void QuillRewardedAd::RewardedCallBack(const std::string& status, const std::string&, int) {
    // "succeeded" only says the video started; the outcome follows.
    if (status == "succeeded") return;
    // Any final status ends the wait, so the player can ask again after a failure.
    waiting_ = false;
    if (status == "success") onRewardedVideoFinished();
}

void QuillRewardedAd::onRewardedVideoFinished() {
    Pay();
}

// Uses no panel state, which is why the callback can call it after the panel has gone. The balance
// is stored before the label is looked up, so a missing label costs just the display.
void QuillRewardedAd::Pay() {
    const int earning = PlayerPrefs::GetInt("PlayerEarning") + kReward;
    PlayerPrefs::SetInt("PlayerEarning", earning);
    GameObject* label = GameObject::Find("UserEarningText");
    if (!label) return;
    if (Text* text = label->GetComponent<Text>())
        text->text = std::to_string(earning);
    else
        Debug::LogWarning("QuillRewardedAd: 'UserEarningText' has no Text to show the balance");
}

namespace {
Registration<QuillRewardedAd, Behaviour> quillRewardedAdType("QuillRewardedAd", [](auto& t) {
    t.Field("vidoeAdNotAvailableDialog", &QuillRewardedAd::vidoeAdNotAvailableDialog);
    t.Method("Close", &QuillRewardedAd::Close);
    t.Method("ShowRewardedAd", &QuillRewardedAd::ShowRewardedAd);
    t.Method("onRewardedVideoFinished", &QuillRewardedAd::onRewardedVideoFinished);
    t.Method("RewardedCallBack", &QuillRewardedAd::RewardedCallBack);
    t.template ReadOnly<bool>("waitingForVideo",
                              [](const QuillRewardedAd& q) { return q.waitingForVideo(); });
});
}  // namespace

}  // namespace quill
