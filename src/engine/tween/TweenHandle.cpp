/*
 * Looks the tween up by id on every call and changes its TweenState in place, so a handle holds no
 * pointer and an ended tween makes the setters do nothing. Each setter returns the handle for
 * chaining. The SetFrom overloads pack their argument and share one check of its shape against the
 * tween's.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/tween/TweenProperty.h"
#include "engine/tween/TweenRunner.h"

namespace quill {

namespace {

TweenState* Find(uint64_t id) {
    return TweenRunner::Get().Find(id);
}

// A rotation is reported as a vector because SetFrom takes its Euler angles, not the stored
// quaternion.
const char* ShapeName(TweenState::Shape shape) {
    switch (shape) {
        case TweenState::Shape::Scalar:
            return "a number";
        case TweenState::Shape::Vector:
        case TweenState::Shape::Rotation:
            return "a vector";
        case TweenState::Shape::Colour:
            return "a colour";
    }
    return "?";
}

void SetFromValue(uint64_t id, TweenState::Shape given, const Vector4& v) {
    TweenState* s = Find(id);
    if (!s) return;
    if (!TweenProperty::PackFrom(*s, given, v))
        Debug::LogError(TweenRunner::Describe(*s) + ": SetFrom takes " + ShapeName(s->shape) +
                        ", got " + ShapeName(given) + "; ignored");
}

}  // namespace

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenState* s = Find(id_)) {
        // delayLeft falls below delay once waiting has begun, as with 0.5 and 0.4 after a step of
        // 0.1.
        if (s->started || s->delay != s->delayLeft) {
            Debug::LogWarning(TweenRunner::Describe(*s) + ": SetDelay after it began; ignored");
        } else {
            s->delay = s->delayLeft = std::max(0.0f, seconds);
        }
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenState* s = Find(id_)) s->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoopPingPong(int roundTrips) {
    if (TweenState* s = Find(id_)) {
        s->loop = TweenState::Loop::PingPong;
        s->cycles = roundTrips;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoopCount(int count) {
    if (TweenState* s = Find(id_)) {
        // Ping-pong is kept, so the count then means round trips. A count of 0 still plays once,
        // since the runner takes at least 1.
        if (s->loop == TweenState::Loop::Once) s->loop = TweenState::Loop::Restart;
        s->cycles = count;
    }
    return *this;
}

TweenHandle& TweenHandle::SetOnComplete(std::function<void()> onComplete) {
    if (TweenState* s = Find(id_)) s->onComplete = std::move(onComplete);
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (TweenState* s = Find(id_)) s->ignoreTimeScale = ignore;
    return *this;
}

TweenHandle& TweenHandle::SetFrom(float from) {
    SetFromValue(id_, TweenState::Shape::Scalar, {from, 0, 0, 0});
    return *this;
}

TweenHandle& TweenHandle::SetFrom(const Vector3& from) {
    SetFromValue(id_, TweenState::Shape::Vector, {from.x, from.y, from.z, 0});
    return *this;
}

TweenHandle& TweenHandle::SetFrom(const Color& from) {
    SetFromValue(id_, TweenState::Shape::Colour, {from.r, from.g, from.b, from.a});
    return *this;
}

void TweenHandle::Cancel() {
    // During a step the runner only marks the tween finished and removes it afterwards, so a
    // callback may cancel.
    TweenRunner::Get().Cancel(id_);
}

bool TweenHandle::IsActive() const {
    return Find(id_) != nullptr;
}

}  // namespace quill
