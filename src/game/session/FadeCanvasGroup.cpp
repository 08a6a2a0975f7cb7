#include "game/session/FadeCanvasGroup.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace quill {

void FadeCanvasGroup::setVisibility(float alpha) {
    StopCoroutine(fade_);
    fade_ = StartCoroutine(Fade(alpha));
}

Routine FadeCanvasGroup::Fade(float target) {
    const double start = Time::time;
    while (cg->alpha != target) {
        // The step grows with the time since the start, so the fade starts gently and closes
        // in; a zero fade time jumps at once instead of dividing by zero.
        const float factor =
            alphaFadeSeconds > 0
                ? std::clamp(float((Time::time - start) / alphaFadeSeconds) * Time::deltaTime, 0.0f,
                             1.0f)
                : 1.0f;
        // At 1 the target is written as is: a + (b - a) need not round to b.
        cg->alpha = factor >= 1 ? target : cg->alpha + (target - cg->alpha) * factor;
        if (cg->alpha == target) break;
        co_yield nullptr;
    }
}

void FadeCanvasGroup::SetAlphaSpeed(float speed) {
    alphaFadeSeconds = speed;
}

void FadeCanvasGroup::DisableAfterTime(float time) {
    Invoke("DisableMe", time);
}

void FadeCanvasGroup::DisableMe() {
    gameObject()->SetActive(false);
}

void FadeCanvasGroup::EnableAfterTime(float time) {
    Invoke("EnableMe", time);
}

void FadeCanvasGroup::EnableMe() {
    gameObject()->SetActive(true);
}

void FadeCanvasGroup::SetLeftMovingSpeed(float speed) {
    leftMovingSpeed = speed;
}

void FadeCanvasGroup::MoveLeft(float x) {
    Tween::MoveLocalX(this, x, leftMovingSpeed);
}

namespace {
Registration<FadeCanvasGroup, Behaviour> fadeType("FadeCanvasGroup", [](auto& t) {
    t.Field("alphaFadeSeconds", &FadeCanvasGroup::alphaFadeSeconds);
    t.Field("cg", &FadeCanvasGroup::cg);
    t.Field("leftMovingSpeed", &FadeCanvasGroup::leftMovingSpeed);
    t.Method("setVisibility", &FadeCanvasGroup::setVisibility);
    t.Method("SetAlphaSpeed", &FadeCanvasGroup::SetAlphaSpeed);
    t.Method("DisableAfterTime", &FadeCanvasGroup::DisableAfterTime);
    t.Method("DisableMe", &FadeCanvasGroup::DisableMe);
    t.Method("EnableAfterTime", &FadeCanvasGroup::EnableAfterTime);
    t.Method("EnableMe", &FadeCanvasGroup::EnableMe);
    t.Method("SetLeftMovingSpeed", &FadeCanvasGroup::SetLeftMovingSpeed);
    t.Method("MoveLeft", &FadeCanvasGroup::MoveLeft);
});
}  // namespace

}  // namespace quill
