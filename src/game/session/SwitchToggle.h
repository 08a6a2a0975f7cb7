#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Routine.h"

namespace quill {

class Image;
class RectTransform;
class Toggle;

// The animated on/off switch of the settings panels: on each change of the toggle on the same
// object the handle slides to the mirror position across the centre in 0.2 s, and the track
// takes `backgroundActiveColor` when on. A change made while a slide runs is not animated.
class SwitchToggle : public Behaviour {
public:
    static constexpr float kSlideSeconds = 0.2f;

    Ref<RectTransform> uiHandleRectTransform;
    Color backgroundActiveColor = Color::white();
    Color handleActiveColor = Color::white();
    Ref<Image> backgroundImage;
    Ref<Image> handleImage;
    Color backgroundDefaultColor = Color::white();
    Color handleDefaultColor = Color::white();
    Ref<Toggle> toggle;
    Vector2 handlePosition;
    bool isRunning = false;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnSwitch(bool on);
    Routine Anim(float startTime, float length, bool on);

    // How far the handle has slid after the fraction `t` of a slide over `distance`: a cubic
    // Bezier with the control values 0, distance/2, distance/2, distance.
    static float SlideOffset(float t, float distance);

private:
    void Finish(float start, float distance, bool on);

    int listener_ = 0;
    Coroutine slide_;
    // The slide in progress, so a panel closed mid-slide can put the handle at its end.
    float slideStart_ = 0;
    float slideDistance_ = 0;
    bool slideOn_ = false;
};

}  // namespace quill
