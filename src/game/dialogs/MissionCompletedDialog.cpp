/*
 * Pays for a finished mission and advances the session and the saved progress as soon as the
 * dialog is enabled, then waits for a button. OnEnable works in a fixed order: checks on the
 * finished mission come before missionNumber is raised, while SetMissionState, the review check
 * and DisableDialog read the raised number. A rewarded video can pay the same reward a second
 * time, with doubled_ and opening_ limiting that to once per opening. Next fades the panel and
 * leaves the actual move to DisableDialog.
 */
#include "game/dialogs/MissionCompletedDialog.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/dialogs/DialogActions.h"
#include "game/mission/LateBinding.h"
#include "game/mission/ListEntry.h"
#include "game/mission/NGameController.h"
#include "game/session/CoinBalance.h"
#include "game/session/GameManager.h"
#include "game/session/PrefKeys.h"

namespace quill {

namespace {
constexpr int kDogDemoMission = 27;

// Expects the number already raised by OnEnable, so finishing missions 1, 11 and 21 gives true.
bool ReviewAfter(int missionNumber) {
    return missionNumber == 2 || missionNumber == 12 || missionNumber == 22;
}

// An unset reference is skipped, so these buttons are optional, unlike the texts fetched through
// Need, which throws.
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

void Offer(const Ref<GameObject>& go) {
    if (GameObject* g = go.get())
        if (Button* button = g->GetComponent<Button>()) button->SetInteractable(true);
}
}  // namespace

// Enabling the object counts as completing a mission: it pays and advances each time, so activate
// it once per finished mission.
void MissionCompletedDialog::OnEnable() {
    GameManager& gm = GameManager::Instance();
    doubled_ = false;
    // A new number makes answers to requests from earlier openings stale; see the comparison in
    // Buttons.
    ++opening_;
    // A reward doubled at an earlier opening left its button off; this opening offers it again.
    Offer(rvButtonOld);
    Offer(rvButtonNew);
    NGameController& controller = DialogActions::Controller(*this);
    DialogActions::Need(*this, youEarnedText, "youEarnedText").text =
        std::to_string(gm.mission_reward) + "$";
    CoinBalance::Add(gm.mission_reward);
    DialogActions::Need(*this, timeText, "timeText").text =
        DialogActions::Need(controller, controller.mission_time_text, "mission_time_text").text;
    // Compares the mission just finished, so it has to stay above the increment of missionNumber.
    if (!PlayerPrefs::HasKey(PrefKeys::Bike) && gm.missionNumber == kDogDemoMission) {
        Show(nextButton, false);
        PlayerPrefs::SetInt(PrefKeys::DogDemo, PrefKeys::kFlagValue);
    }
    // With UnlockChallenge at 5, finishing challenge number 4 or higher hides Next. The test uses
    // the number before CloseChallenge raises it.
    if (gm.isChallengeMode &&
        gm.challengeMissionNumber >= PlayerPrefs::GetInt(PrefKeys::UnlockChallenge) - 1)
        Show(nextButton, false);
    gm.missionNumber += 1;
    if (gm.isChallengeMode) CloseChallenge();
    SetMissionState();
    Tween::Alpha(this, 1, DialogActions::kTweenSeconds);
    DialogActions::ShowInterstitial();
    Show(resetButton, false);
    if (ReviewAfter(gm.missionNumber)) StartReview();
    if (DialogActions::ShowNewRvButton()) {
        Show(rvButtonOld, false);
        Show(rvButtonNew, true);
    }
}

// Clears away the finished challenge. The holder is looked up with the current
// challengeMissionNumber, so the increment must stay last.
void MissionCompletedDialog::CloseChallenge() {
    GameManager& gm = GameManager::Instance();
    NGameController& controller = DialogActions::Controller(*this);
    GameObject* holder = SetEntry(controller, controller.challengeMissions,
                                  gm.challengeMissionNumber, "challengeMissions");
    if (Component* challenge = LateBinding::On(holder, "NChallengeControl")) {
        const Value data = LateBinding::Get(*challenge, "dataHolder");
        // The reference may hold a game object or a component; for a component its owner is
        // destroyed. If nothing is found, both casts give null and nothing is destroyed.
        Object* found = data.kind == Value::Kind::Object ? Object::FindById(data.id) : nullptr;
        if (auto* go = dynamic_cast<GameObject*>(found))
            Destroy(go);
        else if (auto* c = dynamic_cast<Component*>(found))
            Destroy(c->gameObject());
    } else {
        Debug::LogWarning("MissionCompletedDialog: no NChallengeControl on '" + holder->name +
                          "' to clear its dataHolder");
    }
    holder->SetActive(false);
    gm.challengeMissionNumber += 1;
}

// Moves gameMode on when its last mission is done and saves the progress under the resulting mode.
// In Sports, a next number of 8 is saved under Sports; 9 switches to Limo and is saved under Limo.
void MissionCompletedDialog::SetMissionState() {
    GameManager& gm = GameManager::Instance();
    const int next = gm.missionNumber;
    // Mode, the mission number that finishes it, the mode it opens.
    struct Step {
        const char* mode;
        int opensNextAt;
        const char* nextMode;
    };
    static constexpr Step kSteps[] = {{PrefKeys::Sports, 9, PrefKeys::Limo},
                                      {PrefKeys::Limo, 18, PrefKeys::Bike},
                                      {PrefKeys::Bike, 27, PrefKeys::Dog}};
    std::string key;
    for (const Step& s : kSteps) {
        if (gm.gameMode != s.mode) continue;
        if (next >= s.opensNextAt) gm.gameMode = s.nextMode;
        key = gm.gameMode;
        // Stops after one row: gameMode may just have changed and could match the following row
        // too.
        break;
    }
    // Dog has no row above, so its key is chosen here, and only if the Bike key exists. Otherwise
    // a session already in Dog leaves key empty and saves nothing.
    if (gm.gameMode == PrefKeys::Dog && PlayerPrefs::HasKey(PrefKeys::Bike)) key = PrefKeys::Dog;
    if (key.empty()) return;
    // Saved progress only rises, so replaying an early mission does not lower it.
    if (PlayerPrefs::GetInt(key) < next) PlayerPrefs::SetInt(key, next);
}

// Finds the component by its registered type name; an unknown type and a missing component both
// end in the warning.
void MissionCompletedDialog::StartReview() {
    const TypeInfo* type = TypeRegistry::Find("InAppReview");
    Component* review = type ? gameObject()->GetComponent(*type) : nullptr;
    if (!review) {
        Debug::LogWarning("MissionCompletedDialog: no InAppReview on '" + name() + "'");
        return;
    }
    review->SetEnabled(true);
}

// Follows the same switch as OnEnable, so the button turned off after a reward is the one on
// offer. May return null.
GameObject* MissionCompletedDialog::VisibleRvButton() const {
    return (DialogActions::ShowNewRvButton() ? rvButtonNew : rvButtonOld).get();
}

void MissionCompletedDialog::Buttons(const std::string& name) {
    if (name == "GoToMenu") {
        Time::timeScale = 1;
        DialogActions::GoToMenu();
    } else if (name == "WatchVideoAd") {
        if (doubled_) return;  // the offer is taken once per opening
        // Only the opening that asked is answered, however many answers the wrapper sends.
        Ref<MissionCompletedDialog> self(this);
        // Copied by value so that the callback compares the number at the time of asking with the
        // dialog's number at the time of the answer.
        const int64_t opening = opening_;
        DialogActions::RequestRewarded(
            [self, opening](const std::string& status, const std::string& args, int coins) {
                MissionCompletedDialog* d = self.get();
                if (d && d->opening_ == opening) d->RewardedCallBack(status, args, coins);
            });
    } else if (name == "Next") {
        // One close per opening: a second press would start the mission after next.
        if (IsInvoking("DisableDialog")) return;
        Time::timeScale = 1;
        Tween::Alpha(this, 0, DialogActions::kTweenSeconds);
        // The delay of 0.26 s just exceeds the 0.25 s fade, so the panel is not closed halfway
        // through it.
        Invoke("DisableDialog", DialogActions::kAfterTween);
    }
}

// The arguments and coin count are ignored; the amount paid comes from mission_reward.
void MissionCompletedDialog::RewardedCallBack(const std::string& status, const std::string&, int) {
    if (DialogActions::RewardEarned(status)) OnRewardedAdCompleted();
}

void MissionCompletedDialog::OnRewardedAdCompleted() {
    // One reward reaches every request still pending: pay the second reward once.
    if (doubled_) return;
    doubled_ = true;
    // OnEnable already paid the reward once, so only one more is added while the text shows the
    // sum: for 500 it reads 1000$ and 500 is added.
    const int reward = GameManager::Instance().mission_reward;
    DialogActions::Need(*this, youEarnedText, "youEarnedText").text =
        std::to_string(2 * reward) + "$";
    CoinBalance::Add(reward);
    if (GameObject* rv = VisibleRvButton())
        if (Button* button = rv->GetComponent<Button>()) button->SetInteractable(false);
}

void MissionCompletedDialog::DisableDialog() {
    GameManager& gm = GameManager::Instance();
    // The number is already raised, so this applies after Sports missions 2 and 5: the session is
    // reset and the scene reloaded instead of calling NextMission.
    if (gm.gameMode == PrefKeys::Sports && (gm.missionNumber == 3 || gm.missionNumber == 6)) {
        gm.Reset();
        DialogActions::ReloadScene();
        return;
    }
    DialogActions::Controller(*this).NextMission();
    gameObject()->SetActive(false);
}

namespace {
// Buttons passes "DisableDialog" to Invoke and IsInvoking as a string, so a rename must cover
// those calls as well as this table.
Registration<MissionCompletedDialog, Behaviour> missionCompletedDialogType(
    "MissionCompletedDialog", [](auto& t) {
        t.Field("youEarnedText", &MissionCompletedDialog::youEarnedText);
        t.Field("timeText", &MissionCompletedDialog::timeText);
        t.Field("vidoeAdNotAvailableDialog", &MissionCompletedDialog::vidoeAdNotAvailableDialog);
        t.Field("nativeAdObject", &MissionCompletedDialog::nativeAdObject);
        t.Field("nextButton", &MissionCompletedDialog::nextButton);
        t.Field("resetButton", &MissionCompletedDialog::resetButton);
        t.Field("rvButtonOld", &MissionCompletedDialog::rvButtonOld);
        t.Field("rvButtonNew", &MissionCompletedDialog::rvButtonNew);
        t.Method("SetMissionState", &MissionCompletedDialog::SetMissionState);
        t.Method("Buttons", &MissionCompletedDialog::Buttons);
        t.Method("OnRewardedAdCompleted", &MissionCompletedDialog::OnRewardedAdCompleted);
        t.Method("RewardedCallBack", &MissionCompletedDialog::RewardedCallBack);
        t.Method("DisableDialog", &MissionCompletedDialog::DisableDialog);
        t.template ReadOnly<bool>(
            "rewardDoubled", [](const MissionCompletedDialog& d) { return d.rewardDoubled(); });
    });
}  // namespace

}  // namespace quill
