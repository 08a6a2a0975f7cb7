/*
 * Counts respawns down and passes each one on to the running challenge, which is looked up through
 * the game controller by the mission number and called by name. When the count is spent, a press
 * opens the ad offer instead, and a successful ad restores the count through the callback.
 * RefreshText redraws the label after each change meant to be seen.
 */
#include "game/mission/RespawnCar.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/mission/LateBinding.h"
#include "game/mission/ListEntry.h"
#include "game/mission/NGameController.h"
#include "game/session/GameManager.h"
#include "kit/ads/VornixMax.h"
#include "packages/localization/LocalizationManager.h"

namespace quill {

// The shortest form is written, so a count of 3.0 reads "3". Any float fits in the buffer, and the
// text ends at `r.ptr` because to_chars adds no terminator.
std::string RespawnCar::Label(float count) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, count);
    return LocalizationManager::Translate("RESPAWN") + "\n<color=green><size=60>(" +
           std::string(buf, r.ptr) + ")</size></color>";
}

void RespawnCar::OnEnable() {
    resetCount = kRespawns;
    RefreshText();
}

void RespawnCar::RefreshText() {
    if (Text* t = resetCountText.get()) t->text = Label(resetCount);
}

void RespawnCar::RespawnMyCar() {
    resetCount -= 1;
    // From 3, three presses leave 2, 1 and 0 and respawn; the fourth gives -1 and opens the offer.
    // Returning before RefreshText keeps the label at 0.
    if (resetCount < 0) {
        if (GameObject* offer = rewardAdDialog.get()) offer->SetActive(true);
        return;
    }
    RefreshText();
    NGameController* game = NGameController::Instance.get();
    if (!game) return;
    GameObject* holder =
        SetEntry(*game, game->challengeMissions, GameManager::Instance().challengeMissionNumber,
                 "challengeMissions");
    if (Component* challenge = LateBinding::On(holder, "NChallengeControl"))
        challenge->CallMethod("ResetCar");
}

void RespawnCar::WatchVideoToGetMoreChance() {
    // The ad can outlast this panel, so the callback holds a Ref and does nothing once the
    // component is gone.
    Ref<RespawnCar> self(this);
    VornixMax::ShowRewarded(
        [self](const std::string& status, const std::string& s, int i) {
            if (RespawnCar* me = self.get()) me->RewardedCallBack(status, s, i);
        },
        "gained", 100);
}

void RespawnCar::RewardedCallBack(const std::string& status, const std::string& strArgs,
                                  int earnedCoins) {
    (void)strArgs;
    (void)earnedCoins;
    Debug::Log("Success Status " + status);
    if (status == "success") {
        OnRewardDone();
    } else if (status == "fail") {
        Debug::Log("Rewarded Vide Fail");
    }
}

void RespawnCar::OnRewardDone() {
    // Sets the count rather than adding to it, so presses made below zero cost nothing afterwards.
    resetCount = kRespawns;
    RefreshText();
}

namespace {
Registration<RespawnCar, Behaviour> respawnCarType("RespawnCar", [](auto& t) {
    t.Field("resetCount", &RespawnCar::resetCount);
    t.Field("resetCountText", &RespawnCar::resetCountText);
    t.Field("rewardAdDialog", &RespawnCar::rewardAdDialog);
    t.Method("RespawnMyCar", &RespawnCar::RespawnMyCar);
    t.Method("WatchVideoToGetMoreChance", &RespawnCar::WatchVideoToGetMoreChance);
    t.Method("RewardedCallBack", &RespawnCar::RewardedCallBack);
});
}  // namespace

}  // namespace quill
