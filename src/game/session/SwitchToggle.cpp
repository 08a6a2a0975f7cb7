/*
 * Animates a handle and track from the value changes of the Toggle on the same object. Awake
 * gathers the parts and subscribes, OnSwitch starts the slide routine, and Finish sets the end
 * state. `isRunning` spans the slide and keeps a second one from starting, so each way of ending a
 * slide early has to reach Finish.
 */
#include "game/session/SwitchToggle.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace quill {

void SwitchToggle::Awake() {
    toggle = GetComponent<Toggle>();
    handlePosition = uiHandleRectTransform->anchoredPosition();
    Transform* track = uiHandleRectTransform->transform()->parent();
    backgroundImage = track ? track->gameObject()->GetComponent<Image>() : nullptr;
    handleImage = uiHandleRectTransform->gameObject()->GetComponent<Image>();
    backgroundDefaultColor = backgroundImage->color;
    handleDefaultColor = handleImage->color;

    // The listener holds a Ref, not a bare pointer, so a call after this component is gone finds
    // null and does nothing.
    Ref<SwitchToggle> self(this);
    listener_ = toggle->onValueChanged.AddListener([self] {
        SwitchToggle* s = self.get();
        if (s && s->toggle) s->OnSwitch(s->toggle->isOn());
    });
    // A toggle that starts on has raised no change since the listener was added, so its slide is
    // started by hand.
    if (toggle->isOn()) OnSwitch(true);
}

void SwitchToggle::OnSwitch(bool on) {
    if (isRunning) return;
    slide_ = StartCoroutine(Anim(float(Time::time), kSlideSeconds, on));
}

float SwitchToggle::SlideOffset(float t, float distance) {
    // The curve starts and ends gently: over a distance of 60, t = 0.5 gives 30, while t = 0.25
    // gives about 17.8, not 15.
    const float u = 1 - t;
    const float half = distance * 0.5f;
    return 3 * u * u * t * half + 3 * u * t * t * half + t * t * t * distance;
}

Routine SwitchToggle::Anim(float startTime, float length, bool on) {
    isRunning = true;
    const float start = uiHandleRectTransform->anchoredPosition().x;
    // The end mirrors the start across x = 0: from -30 the distance is 60 and the handle ends at
    // 30.
    const float distance = start * -2;
    slideStart_ = start;
    slideDistance_ = distance;
    slideOn_ = on;
    float t = 0;
    while (float(Time::time) - startTime < length) {
        t = Mathf::Min(t + Time::deltaTime / length, 1.0f);
        RectTransform* h = uiHandleRectTransform.get();
        if (!h) co_return;
        const Vector2 p = h->anchoredPosition();
        h->SetAnchoredPosition({start + SlideOffset(t, distance), p.y});
        co_yield nullptr;
    }
    // The loop stops by the clock while `t` adds up frame times, so the last step may fall short
    // of the end; Finish sets it exactly.
    Finish(start, distance, on);
}

void SwitchToggle::Finish(float start, float distance, bool on) {
    if (RectTransform* h = uiHandleRectTransform.get())
        h->SetAnchoredPosition({start + distance, h->anchoredPosition().y});
    // The track changes colour here, at the end of the slide, not when the toggle is pressed.
    if (Image* track = backgroundImage.get())
        track->color = on ? backgroundActiveColor : backgroundDefaultColor;
    isRunning = false;
}

void SwitchToggle::OnDisable() {
    // Routines stop with the object; a slide cut off here would leave the switch stuck, never
    // animating again, so it ends at once instead.
    if (!isRunning) return;
    // Stopped first, so that the routine cannot move the handle again after Finish has placed it.
    StopCoroutine(slide_);
    Finish(slideStart_, slideDistance_, slideOn_);
}

void SwitchToggle::OnDestroy() {
    // The toggle may already be gone when this runs, hence the check.
    if (Toggle* t = toggle.get()) t->onValueChanged.RemoveListener(listener_);
}

namespace {
Registration<SwitchToggle, Behaviour> switchToggleType("SwitchToggle", [](auto& t) {
    t.Field("uiHandleRectTransform", &SwitchToggle::uiHandleRectTransform);
    t.Field("backgroundActiveColor", &SwitchToggle::backgroundActiveColor);
    t.Field("handleActiveColor", &SwitchToggle::handleActiveColor);
    t.Field("backgroundImage", &SwitchToggle::backgroundImage);
    t.Field("handleImage", &SwitchToggle::handleImage);
    t.Field("backgroundDefaultColor", &SwitchToggle::backgroundDefaultColor);
    t.Field("handleDefaultColor", &SwitchToggle::handleDefaultColor);
    t.Field("toggle", &SwitchToggle::toggle);
    t.Field("handlePosition", &SwitchToggle::handlePosition);
    t.Field("isRunning", &SwitchToggle::isRunning);
    t.Method("OnSwitch", &SwitchToggle::OnSwitch);
});
}  // namespace

}  // namespace quill
