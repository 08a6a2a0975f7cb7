#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Routine.h"
#include "engine/ui/CanvasGroup.h"

namespace quill {

// Fades a UI group's opacity, slides the object along x and shows or hides it, for menus and
// dialogs.
class FadeCanvasGroup : public Behaviour {
public:
    float alphaFadeSeconds = 0.1f;
    Ref<CanvasGroup> cg;
    float leftMovingSpeed = 0.5f;

    // Stops a running fade and fades towards `alpha`.
    void setVisibility(float alpha);
    void SetAlphaSpeed(float speed);
    void DisableAfterTime(float time);
    void DisableMe();
    void EnableAfterTime(float time);
    void EnableMe();
    void SetLeftMovingSpeed(float speed);
    // Slides the object's local x to `x` over leftMovingSpeed s.
    void MoveLeft(float x);

private:
    Routine Fade(float target);
    Coroutine fade_;
};

}  // namespace quill
