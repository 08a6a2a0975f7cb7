#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace quill {

// The challenge intro dialog of the gameplay scene: the first intro ever plays to its end; every
// later one offers a skip button after 5 s, which ends the intro through the current challenge
// mission's "CM vcam1" BlackScreenAnim and hands control to the player.
class NChallengeDialog : public Behaviour {
public:
    static constexpr float kSkipAfter = 5;

    Ref<GameObject> skipButton;

    void OnEnable() override;

    void EnableSkipButton();
    void SkipCinematic();
};

}  // namespace quill
