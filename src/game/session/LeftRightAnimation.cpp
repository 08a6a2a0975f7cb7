/*
 * Polls the arrow keys each frame and switches the animator fetched in Start. Left wins when both
 * keys go down in one frame.
 */
#include "game/session/LeftRightAnimation.h"

#include "engine/window/Input.h"

namespace quill {

void LeftRightAnimation::Start() {
    animPlayer = GetComponent<Animator>();
}

void LeftRightAnimation::Update() {
    const char* chosen = nullptr;
    if (Input::GetKeyDown("left")) {
        chosen = "leftturn";
    } else if (Input::GetKeyDown("right")) {
        chosen = "rightturn";
    }
    if (!chosen) return;
    // All three are cleared first, so that only the chosen one ends up true.
    animPlayer->SetBool("ideal", false);
    animPlayer->SetBool("rightturn", false);
    animPlayer->SetBool("leftturn", false);
    animPlayer->SetBool(chosen, true);
}

namespace {
Registration<LeftRightAnimation, Behaviour> leftRightType("LeftRightAnimation", [](auto& t) {
    t.Field("animPlayer", &LeftRightAnimation::animPlayer);
});
}  // namespace

}  // namespace quill
