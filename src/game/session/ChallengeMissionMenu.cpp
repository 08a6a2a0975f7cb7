/*
 * Keeps the video button over the next locked challenge level and turns a finished video into an
 * unlock. Awake seeds the stored index, and each OnEnable calls Next to place or hide the button
 * from it. WatchVideoAd requests the video, and its callback leads through RewardedCallBack to
 * UnlockLevelOnRewarded, which stores the unlock before refreshing the grid and the button. The
 * stored index is the shared state, so an unlock also counts when the menu no longer exists.
 */
#include "game/session/ChallengeMissionMenu.h"

#include "engine/core/Debug.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/session/GameModes.h"
#include "game/session/PrefKeys.h"
#include "game/session/SubLevels.h"
#include "kit/ads/VornixMax.h"

namespace quill {

void ChallengeMissionMenu::Awake() {
    // Written only when the key is missing, so levels already opened survive later visits.
    if (!PlayerPrefs::HasKey(PrefKeys::UnlockChallenge))
        PlayerPrefs::SetInt(PrefKeys::UnlockChallenge, kFirstUnlock);
}

void ChallengeMissionMenu::OnEnable() {
    Next();
}

void ChallengeMissionMenu::Next() {
    const int u = PlayerPrefs::GetInt(PrefKeys::UnlockChallenge);
    GameObject* button = videoAdButton->gameObject();
    // The stored index doubles as the index of the next locked level, so reaching the level count
    // means nothing is left to offer.
    if (u >= GameModes::kChallengeLevels) {
        button->SetActive(false);
        return;
    }
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (u < 0 || size_t(u) >= rectT.size() || !rectT[size_t(u)]) {
        Debug::LogError("ChallengeMissionMenu on '" + name() + "': no level button rectT[" +
                        std::to_string(u) + "] for \"UnlockChallenge\" " + std::to_string(u));
        return;
    }
    button->SetActive(true);
    Transform* t = videoAdButton->transform();
    const Vector3 p = t->position();
    // Only x follows the level button; the video button keeps its own height and depth.
    t->SetPosition(Vector3{rectT[size_t(u)]->transform()->position().x, p.y, p.z});
}

void ChallengeMissionMenu::WatchVideoAd() {
    // One reward reaches every pending request of the wrapper, so a second press
    // while a video is on its way would open two levels for one video.
    if (waiting_) return;
    // Set before the request, so that a callback arriving during the call can still clear it.
    waiting_ = true;
    // The callback can outlive the menu, so it holds a Ref and looks the menu up again instead of
    // using `this`.
    Ref<ChallengeMissionMenu> self(this);
    VornixMax::ShowRewarded(
        [self](const std::string& status, const std::string& strArgs, int earnedCoins) {
            if (ChallengeMissionMenu* menu = self.get()) {
                menu->RewardedCallBack(status, strArgs, earnedCoins);
            } else if (status == "success") {
                // Watched to the end after the menu had gone: the level still opens.
                StoreUnlock();
            }
        },
        "gained", 100);
}

void ChallengeMissionMenu::RewardedCallBack(const std::string& status, const std::string&, int) {
    Debug::Log("Success Status " + status);
    // "succeeded" only says the video started; its outcome follows.
    if (status != "succeeded") waiting_ = false;
    // "success" means watched to the end and is distinct from "succeeded", which unlocks nothing.
    if (status == "success") {
        UnlockLevelOnRewarded();
    } else if (status == "fail") {
        Debug::Log("Rewarded Vide Fail");
    }
}

// Moves both counters together: from 1 and 0, one video gives 2 and 1. It is static because the
// callback also needs it without a menu.
void ChallengeMissionMenu::StoreUnlock() {
    PlayerPrefs::SetInt(PrefKeys::UnlockChallenge,
                        PlayerPrefs::GetInt(PrefKeys::UnlockChallenge) + 1);
    PlayerPrefs::SetInt(PrefKeys::Challenge, PlayerPrefs::GetInt(PrefKeys::Challenge) + 1);
}

void ChallengeMissionMenu::UnlockLevelOnRewarded() {
    Debug::Log("Video Ad dONE");
    StoreUnlock();
    // Hidden first; Next shows it again only if it finds another locked level with a button.
    videoAdButton->gameObject()->SetActive(false);
    subL->OpenUnlockedLevels();
    Next();
}

namespace {
Registration<ChallengeMissionMenu, Behaviour> challengeMissionMenuType(
    "ChallengeMissionMenu", [](auto& t) {
        t.Field("subL", &ChallengeMissionMenu::subL);
        t.Field("videoAdButton", &ChallengeMissionMenu::videoAdButton);
        t.Field("rectT", &ChallengeMissionMenu::rectT);
        t.Method("Next", &ChallengeMissionMenu::Next);
        t.Method("WatchVideoAd", &ChallengeMissionMenu::WatchVideoAd);
        t.Method("UnlockLevelOnRewarded", &ChallengeMissionMenu::UnlockLevelOnRewarded);
        t.Method("RewardedCallBack", &ChallengeMissionMenu::RewardedCallBack);
        t.template ReadOnly<bool>(
            "waitingForVideo", [](const ChallengeMissionMenu& m) { return m.waitingForVideo(); });
    });
}  // namespace

}  // namespace quill
