#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace quill {

class Button;
class RectTransform;

// The mode screen: opens the modes the persistent keys allow, frames the last
// chosen one, and on "Next" writes the choice into the session record and opens
// that mode's level grid; a level button then starts "GamePlay". While the Dog
// demo is open, Dog is framed and preselected on every visit.
class NLevelSelection : public Behaviour {
public:
    static constexpr float kBackDelay = 1.01f;
    static constexpr int kRewardCoins = 1000;

    Ref<GameObject> subLevelsParent;
    Ref<GameObject> limoModeLock;
    Ref<GameObject> dogModeLock;
    Ref<GameObject> bikeModeLock;
    Ref<GameObject> challengeModeLock;
    Ref<Button> sportModeButton;
    Ref<Button> limoModeButton;
    Ref<Button> dogModeButton;
    Ref<Button> bikeModeButton;
    Ref<Button> challengeModeButton;
    Ref<GameObject> dogDemoText;
    Ref<GameObject> challengeDemoText;
    Ref<RectTransform> highLighter;
    std::string selectedMode = "Sports";
    Ref<GameObject> nextButton;

    void Start() override;

    void SelectMode(const std::string& name);
    void SelectedModeIndex(int index);
    void NextToSubLevels();
    void BackToModeSelection();
    void DisableAllChilds();
    void LoadGameplay(int levelNumber);
    void UpdateMode();
    void GetFreeCash();
    void OnRewardedAdCompleted();

private:
    Button* ModeButton(int index) const;
    void FrameUnder(GameObject* control);
};

}  // namespace quill
