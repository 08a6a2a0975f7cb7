#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"

namespace quill {

// Weak handle to one tween, by id: it never dangles, and once the tween has ended (completed,
// cancelled, or its object destroyed) every setter does nothing and IsActive() is false.
// The setters chain and are meant to follow the call that started the tween:
//   Tween::MoveY(dot, y + h, 0.25f).SetDelay(0.25f * i).SetEase(Ease::OutQuad);
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    // Waits this many seconds (on the tween's clock) before it starts and takes its start value.
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    // There and back, each leg the tween's duration; `roundTrips` < 0 runs without end.
    TweenHandle& SetLoopPingPong(int roundTrips = -1);
    // Plays `count` times from the start (< 0: without end). After SetLoopPingPong it sets the
    // number of round trips instead.
    TweenHandle& SetLoopCount(int count);
    // Called once when the tween reaches its end; never for endless loops, cancelled tweens or
    // destroyed objects. May start new tweens, also on the same object.
    TweenHandle& SetOnComplete(std::function<void()> onComplete);
    // Runs on real time: keeps going while the game's time scale is lowered.
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    // The start value, instead of the property's value when the tween starts. Scalars for
    // single-axis moves and scales, alpha and angles of RotateAround; vectors for moves, scales
    // and (as Euler angles) rotations; colours for colour tweens.
    TweenHandle& SetFrom(float from);
    TweenHandle& SetFrom(const Vector3& from);
    TweenHandle& SetFrom(const Color& from);

    // Stops the tween where it is, without its completion call.
    void Cancel();
    bool IsActive() const;
    uint64_t id() const { return id_; }

private:
    uint64_t id_ = 0;
};

}  // namespace quill
