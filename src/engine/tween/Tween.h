#pragma once
#include <cstddef>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTarget.h"

namespace quill {

// Starts and stops tweens: one property of one object goes from its value when the tween
// starts (after any delay) to a target over `seconds`, on scaled game time, advanced by the
// frame's delta in the Tweens phase, and lands exactly on the target. Several tweens of the
// same property of an object simply run side by side.
//   Tween::Scale(button, {1.3f, 1.3f, 1.3f}, 0.3f).SetLoopPingPong();
//   Tween::Alpha(dialog, 0, 0.25f).SetOnComplete([this] { Close(); });
// Targets are objects or any of their components; a missing target throws
// NullReferenceException. A tween ends silently when its object is destroyed.
class Tween {
public:
    // World position, whole or one axis.
    static TweenHandle Move(TweenTarget target, const Vector3& to, float seconds);
    static TweenHandle MoveX(TweenTarget target, float to, float seconds);
    static TweenHandle MoveY(TweenTarget target, float to, float seconds);
    static TweenHandle MoveZ(TweenTarget target, float to, float seconds);
    // Position relative to the parent.
    static TweenHandle MoveLocal(TweenTarget target, const Vector3& to, float seconds);
    static TweenHandle MoveLocalX(TweenTarget target, float to, float seconds);
    static TweenHandle MoveLocalY(TweenTarget target, float to, float seconds);
    static TweenHandle MoveLocalZ(TweenTarget target, float to, float seconds);
    // Local scale.
    static TweenHandle Scale(TweenTarget target, const Vector3& to, float seconds);
    static TweenHandle ScaleX(TweenTarget target, float to, float seconds);
    static TweenHandle ScaleY(TweenTarget target, float to, float seconds);
    static TweenHandle ScaleZ(TweenTarget target, float to, float seconds);
    // To a world / local rotation given as Euler angles, the shorter way round.
    static TweenHandle Rotate(TweenTarget target, const Vector3& toEuler, float seconds);
    static TweenHandle RotateLocal(TweenTarget target, const Vector3& toEuler, float seconds);
    // Turns by `degrees` (any amount, several turns too) about a local axis, from the rotation
    // it has when it starts; a UI image turns in the screen plane about Vector3::forward().
    static TweenHandle RotateAround(TweenTarget target, const Vector3& axis, float degrees,
                                    float seconds);
    // Opacity of the object and its children: a component with a float field `alpha` (an
    // opacity group) has that field driven and covers its children; otherwise every component
    // with a Color field `color` (images, texts, materials) has its alpha driven.
    static TweenHandle Alpha(TweenTarget target, float to, float seconds);
    // The whole `color` of the object's own graphics.
    static TweenHandle Color(TweenTarget target, const quill::Color& to, float seconds);
    // Any value, written through `set` each frame; the tween belongs to `owner` and ends with
    // it, so the setter never outlives what it touches.
    static TweenHandle Value(TweenTarget owner, float from, float to, float seconds,
                             std::function<void(float)> set);
    static TweenHandle Value(TweenTarget owner, const Vector3& from, const Vector3& to,
                             float seconds, std::function<void(const Vector3&)> set);
    static TweenHandle Value(TweenTarget owner, const quill::Color& from, const quill::Color& to,
                             float seconds, std::function<void(const quill::Color&)> set);

    // Stops every tween of the object where it is (no completion calls).
    static void Cancel(TweenTarget target);
    // Stops every tween of the app.
    static void CancelAll();
    static bool IsTweening(TweenTarget target);
    // Running tweens (delayed ones included).
    static size_t Count();
};

}  // namespace quill
