/*
 * Takes the player from a mode button to a loaded gameplay scene. Start unlocks the modes and
 * preselects one from the persistent keys, SelectMode records the choice, NextToSubLevels copies
 * it into GameManager and shows that mode's level grid, and LoadGameplay stores the level and
 * loads the scene. The order matters, because LoadGameplay relies on the challenge flag that
 * NextToSubLevels wrote. The highlight frame is one shared object that moves from button to
 * button.
 */
#include "game/session/NLevelSelection.h"

#include "engine/core/Debug.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/ConfigManager.h"
#include "game/session/GameManager.h"
#include "game/session/GameModes.h"
#include "game/session/NAudioManager.h"
#include "game/session/NMainMenu.h"
#include "game/session/PrefKeys.h"
#include "packages/sceneloader/SceneLoader.h"

namespace quill {

namespace {

// Nothing in this class locks a mode again, so UpdateMode can run repeatedly with the same result.
void Open(const Ref<Button>& button, const Ref<GameObject>& lock) {
    button->SetInteractable(true);
    lock->SetActive(false);
}

void PlayNext() {
    if (NAudioManager* audio = NAudioManager::Live()) audio->PlayNextButtonAudio();
}

}  // namespace

void NLevelSelection::Start() {
    UpdateMode();

    // The key marks the demo as over, so its absence means open. That gives three cases: demo open
    // stores Dog, demo over without a Limo or Bike key stores Sports, and otherwise the index
    // saved earlier is left alone.
    const bool demoOpen = !PlayerPrefs::HasKey(PrefKeys::DogDemo);
    const bool laterModes =
        PlayerPrefs::HasKey(PrefKeys::Limo) || PlayerPrefs::HasKey(PrefKeys::Bike);
    if (demoOpen)
        PlayerPrefs::SetInt(PrefKeys::LastModeSelectedIndex, GameModes::ByName("Dog")->index);
    else if (!laterModes)
        PlayerPrefs::SetInt(PrefKeys::LastModeSelectedIndex, GameModes::ByName("Sports")->index);

    // Reached without an index only when neither branch above wrote one. The return then also
    // skips the block below, so selectedMode keeps the value it already has.
    if (!PlayerPrefs::HasKey(PrefKeys::LastModeSelectedIndex)) return;
    if (Button* button = ModeButton(PlayerPrefs::GetInt(PrefKeys::LastModeSelectedIndex)))
        FrameUnder(button->gameObject());

    // Uses the same three cases as the stored index, this time for the mode's name.
    if (demoOpen)
        selectedMode = "Dog";
    else if (laterModes)
        selectedMode = PlayerPrefs::GetString(PrefKeys::SelectedMode);
    else
        selectedMode = "Sports";
}

void NLevelSelection::UpdateMode() {
    if (PlayerPrefs::HasKey(PrefKeys::DogDemo)) dogDemoText->SetActive(false);
    if (PlayerPrefs::HasKey(PrefKeys::ChallengeDemo)) challengeDemoText->SetActive(false);
    if (GameModes::IsOpen(*GameModes::ByName("Limo"))) Open(limoModeButton, limoModeLock);
    if (GameModes::IsOpen(*GameModes::ByName("Dog"))) Open(dogModeButton, dogModeLock);
    // Needs no test, since IsOpen counts Challenge as open in every case. Sports has no lock here
    // to remove.
    Open(challengeModeButton, challengeModeLock);
    if (GameModes::IsOpen(*GameModes::ByName("Bike"))) Open(bikeModeButton, bikeModeLock);
}

// The cases follow the button order of GameModes::All(), so a change of order there has to be made
// here too. An index outside 0-4 is logged and yields nullptr, on which Start leaves the frame
// where it is.
Button* NLevelSelection::ModeButton(int index) const {
    switch (index) {
        case 0:
            return sportModeButton.get();
        case 1:
            return limoModeButton.get();
        case 2:
            return dogModeButton.get();
        case 3:
            return bikeModeButton.get();
        case 4:
            return challengeModeButton.get();
        default:
            Debug::LogWarning("NLevelSelection: \"LastModeSelectedIndex\" " +
                              std::to_string(index) + " names no mode button");
            return nullptr;
    }
}

void NLevelSelection::FrameUnder(GameObject* control) {
    Transform* frame = highLighter->transform();
    // Moves the frame onto the control, then parents it there so that it follows the button from
    // then on.
    frame->SetPosition(control->transform()->position());
    frame->SetParent(control->transform());
}

void NLevelSelection::SelectMode(const std::string& name) {
    nextButton->SetActive(true);
    selectedMode = name;
    // Once the demo is over the choice is no longer remembered.
    if (!PlayerPrefs::HasKey(PrefKeys::DogDemo))
        PlayerPrefs::SetString(PrefKeys::SelectedMode, name);

    // Both branches set rotation and scale, because the frame is shared and would otherwise keep
    // the shape of the mode chosen before: turned 90 degrees and narrowed to 0.9 for Challenge,
    // upright and full width for the rest.
    Transform* frame = highLighter->transform();
    if (name == "Challenge") {
        frame->SetLocalEulerAngles(Vector3{0, 0, 90});
        frame->SetLocalScale(Vector3{0.9f, 1, 0});
    } else {
        frame->SetLocalEulerAngles(Vector3::zero());
        frame->SetLocalScale(Vector3{1, 1, 0});
    }
    // The pressed button has the focus; a call from elsewhere leaves the frame
    // where it is.
    if (GameObject* focused = EventSystem::currentSelectedGameObject()) FrameUnder(focused);
    PlayNext();
}

// Saves only the index, separately from the name that SelectMode handles; Start reads it back to
// place the frame.
void NLevelSelection::SelectedModeIndex(int index) {
    PlayerPrefs::SetInt(PrefKeys::LastModeSelectedIndex, index);
}

void NLevelSelection::NextToSubLevels() {
    // With no mode chosen, or a name GameModes does not know, the session stays untouched and no
    // grid opens.
    if (selectedMode.empty()) return;
    const GameModes::Mode* mode = GameModes::ByName(selectedMode);
    if (!mode) return;
    GameManager& session = GameManager::Instance();
    // Written before a level is picked, because LoadGameplay uses this flag to decide where the
    // level number goes.
    session.isChallengeMode = mode->isChallenge;
    session.gameMode = mode->gameMode;
    Transform* grids = subLevelsParent->transform();
    // Grid numbers count from zero: with five children 0-4 pass and 5 is rejected.
    if (mode->grid >= grids->childCount()) {
        Debug::LogError("NLevelSelection on '" + name() + "': subLevelsParent has no grid " +
                        std::to_string(mode->grid) + " for \"" + selectedMode + "\"");
        return;
    }
    grids->GetChild(mode->grid)->gameObject()->SetActive(true);
}

void NLevelSelection::BackToModeSelection() {
    // The grids stay visible for kBackDelay seconds, and the method is named by string, so a
    // rename must change this line and the registration.
    Invoke("DisableAllChilds", kBackDelay);
}

// Switches off every grid, as the class does not track which one is open.
void NLevelSelection::DisableAllChilds() {
    for (Transform* child : subLevelsParent->transform()->children())
        child->gameObject()->SetActive(false);
}

void NLevelSelection::LoadGameplay(int levelNumber) {
    // The load does not wait for the ad.
    if (ConfigManager::_instance->ShowSecondInter)
        ConfigManager::_instance->ShowStaticInterstitial();
    PlayNext();
    GameManager& session = GameManager::Instance();
    // Challenge levels have their own numbering that overlaps the story missions, so the two are
    // stored apart. The first Limo level passes 9 and sets missionNumber to 9; the third challenge
    // level passes 2 and sets challengeMissionNumber to 2, leaving missionNumber as it was.
    if (session.isChallengeMode)
        session.challengeMissionNumber = levelNumber;
    else
        session.missionNumber = levelNumber;
    SceneLoader* loader = SceneLoader::GetCurrent();
    // Without a loader the scene stays, but the chosen number is already in the session.
    if (!loader) {
        Debug::LogError("NLevelSelection on '" + name() + "': no SceneLoader to load \"GamePlay\"");
        return;
    }
    loader->LoadScene("GamePlay");
}

void NLevelSelection::GetFreeCash() {}

void NLevelSelection::OnRewardedAdCompleted() {
    // The sound is optional and the coins are added with or without it, though the payout goes
    // through NMainMenu::Instance and so needs the main menu to exist.
    if (NAudioManager* audio = NAudioManager::Live()) audio->PlayEventSuccessAudio();
    NMainMenu::Instance->AddEarning(kRewardCoins);
}

namespace {
Registration<NLevelSelection, Behaviour> nLevelSelectionType("NLevelSelection", [](auto& t) {
    t.Field("subLevelsParent", &NLevelSelection::subLevelsParent);
    t.Field("limoModeLock", &NLevelSelection::limoModeLock);
    t.Field("dogModeLock", &NLevelSelection::dogModeLock);
    t.Field("bikeModeLock", &NLevelSelection::bikeModeLock);
    t.Field("challengeModeLock", &NLevelSelection::challengeModeLock);
    t.Field("sportModeButton", &NLevelSelection::sportModeButton);
    t.Field("limoModeButton", &NLevelSelection::limoModeButton);
    t.Field("dogModeButton", &NLevelSelection::dogModeButton);
    t.Field("bikeModeButton", &NLevelSelection::bikeModeButton);
    t.Field("challengeModeButton", &NLevelSelection::challengeModeButton);
    t.Field("dogDemoText", &NLevelSelection::dogDemoText);
    t.Field("challengeDemoText", &NLevelSelection::challengeDemoText);
    t.Field("highLighter", &NLevelSelection::highLighter);
    t.Field("selectedMode", &NLevelSelection::selectedMode);
    t.Field("nextButton", &NLevelSelection::nextButton);
    // These strings are how methods are reached by name, so they must match what callers such as
    // Invoke spell out.
    t.Method("SelectMode", &NLevelSelection::SelectMode);
    t.Method("SelectedModeIndex", &NLevelSelection::SelectedModeIndex);
    t.Method("NextToSubLevels", &NLevelSelection::NextToSubLevels);
    t.Method("BackToModeSelection", &NLevelSelection::BackToModeSelection);
    t.Method("DisableAllChilds", &NLevelSelection::DisableAllChilds);
    t.Method("LoadGameplay", &NLevelSelection::LoadGameplay);
    t.Method("UpdateMode", &NLevelSelection::UpdateMode);
    t.Method("GetFreeCash", &NLevelSelection::GetFreeCash);
    t.Method("OnRewardedAdCompleted", &NLevelSelection::OnRewardedAdCompleted);
});
}  // namespace

}  // namespace quill
