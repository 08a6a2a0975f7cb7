/*
 * Repeats a wave of bounces over a list of dots while the component is enabled. OnEnable starts
 * the repeating call to Animate, and OnDisable cancels it.
 */
#include "game/session/LoadingDots.h"

#include <string>

#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace quill {

void LoadingDots::OnEnable() {
    // The period is fixed when the cycle starts; a raised repeatTime counts from the next one.
    InvokeRepeating("Animate", 0, repeatTime);
}

void LoadingDots::Start() {
    // Leaves the wave time to finish: five dots at 0.25 s raise a repeatTime of 1 to 1.25, while
    // the last dot lands after 0.75 s.
    const float cycle = bounceTime * float(dots.size());
    if (repeatTime < cycle) repeatTime = cycle;
}

void LoadingDots::OnDisable() {
    CancelInvoke("Animate");
}

void LoadingDots::Animate() {
    const float half = bounceTime * 0.5f;
    const float height = bounceHeight;
    for (size_t i = 0; i < dots.size(); ++i) {
        GameObject* dot = dots[i].get();
        if (!dot)
            throw NullReferenceException("LoadingDots on '" + name() + "': dots[" +
                                         std::to_string(i) + "] is missing");
        Ref<GameObject> ref(dot);
        // With a bounce of 0.25 s, dot 2 waits 0.25 s, rises for 0.125 s and falls for as long.
        Tween::MoveY(dot, dot->transform()->position().y + height, half)
            .SetDelay(half * float(i))
            .SetEase(Ease::OutQuad)
            .SetOnComplete([ref, height, half] {
                // The dot may be gone by the time its rise ends, so the reference is checked
                // again.
                if (GameObject* d = ref.get())
                    Tween::MoveY(d, d->transform()->position().y - height, half)
                        .SetEase(Ease::InQuad);
            });
    }
}

namespace {
Registration<LoadingDots, Behaviour> dotsType("LoadingDots", [](auto& t) {
    t.Field("repeatTime", &LoadingDots::repeatTime);
    t.Field("bounceTime", &LoadingDots::bounceTime);
    t.Field("bounceHeight", &LoadingDots::bounceHeight);
    t.Field("dots", &LoadingDots::dots);
    t.Method("Animate", &LoadingDots::Animate);
});
}  // namespace

}  // namespace quill
