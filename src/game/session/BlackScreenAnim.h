#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace quill {

// The end of a challenge level's intro: a black flash over the switch to play, then the
// challenge controls take over and the reset button shows.
class BlackScreenAnim : public Behaviour {
public:
    Ref<RectTransform> blackScreen;
    // The object holding the challenge mission's NChallengeControl.
    Ref<GameObject> nChallengeControls;
    Ref<GameObject> challengeObjectDialog;
    Ref<GameObject> resetButton;

    void BlackScreenAlphaFull();
    void EnableChallengeObjectDialog();
};

}  // namespace quill
