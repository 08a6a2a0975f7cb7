#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenProperty.h"

namespace quill {

namespace {

// Frame deltas are floats; summed they may fall a hair short of a duration. Within a millionth
// of it counts as reached, so a tween ends on the frame its time is up.
constexpr double kTolerance = 1e-6;

std::string PathOf(const GameObject* go) {
    std::string path = go->name;
    for (const GameObject* p = go->parentObject(); p; p = p->parentObject())
        path = p->name + "/" + path;
    return path;
}

}  // namespace

TweenRunner& TweenRunner::Get() {
    static TweenRunner runner;
    return runner;
}

std::string TweenRunner::Describe(const TweenState& s) {
    const GameObject* go = s.target.get();
    return std::string("tween ") + TweenProperty::KindName(s.kind) + " on '" +
           (go ? PathOf(go) : std::string("(destroyed)")) + "'";
}

TweenState& TweenRunner::Add(GameObject* target, TweenState::Kind kind, TweenState::Shape shape,
                             float seconds) {
    if (!target || !target->alive())
        throw NullReferenceException(std::string("tween ") + TweenProperty::KindName(kind) +
                                     " on a missing object");
    if (!hooked_) {
        // Hooks survive World::Reset; the tweens do not need to be told, because every tween
        // belongs to an object and Reset destroys them all (see README).
        World::Get().AddHook(World::Phase::Tweens, [this] { Step(); });
        hooked_ = true;
    }
    auto s = std::make_unique<TweenState>();
    s->id = nextId_++;
    s->target = target;
    s->kind = kind;
    s->shape = shape;
    s->duration = std::max(0.0f, seconds);
    s->createdFrame = Time::frameCount;
    TweenState& added = *s;
    byId_[s->id] = s.get();
    tweens_.push_back(std::move(s));
    return added;
}

bool TweenRunner::Running(const TweenState& s) {
    return !s.finished && s.target.get() != nullptr;
}

TweenState* TweenRunner::Find(uint64_t id) {
    auto it = byId_.find(id);
    return it != byId_.end() && Running(*it->second) ? it->second : nullptr;
}

void TweenRunner::Cancel(uint64_t id) {
    if (TweenState* s = Find(id)) s->finished = true;
    Sweep();
}

void TweenRunner::Cancel(const GameObject* target) {
    if (!target) return;
    const uint64_t id = target->GetInstanceID();
    for (auto& s : tweens_)
        if (s->target.rawId() == id) s->finished = true;
    Sweep();
}

void TweenRunner::CancelAll() {
    for (auto& s : tweens_) s->finished = true;
    Sweep();
}

bool TweenRunner::IsTweening(const GameObject* target) const {
    if (!target || !target->alive()) return false;
    const uint64_t id = target->GetInstanceID();
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [id](const auto& s) { return !s->finished && s->target.rawId() == id; });
}

size_t TweenRunner::Count() const {
    return size_t(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return Running(*s); }));
}

void TweenRunner::Step() {
    stepping_ = true;
    // Tweens started by completion callbacks wait for the next frame: the list may grow here.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenState& s = *tweens_[i];
        // A tween started earlier in this frame counts its time from now, not from the frame's
        // start, so it first moves next frame.
        if (s.finished || s.createdFrame == Time::frameCount) continue;
        GameObject* go = s.target.get();
        if (!go) {
            s.finished = true;  // its object was destroyed: ends without a call
            continue;
        }
        const double dt = s.ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
        bool completed = false;
        if (!World::Guarded([&] { completed = Advance(s, *go, dt); },
                            [&] { return Describe(s); })) {
            s.finished = true;  // a property that throws would throw every frame
            continue;
        }
        if (!completed) continue;
        s.finished = true;
        if (auto done = std::move(s.onComplete))
            World::Guarded(done, [&] { return "completion of " + Describe(s); });
    }
    stepping_ = false;
    Sweep();
}

bool TweenRunner::Advance(TweenState& s, GameObject& go, double dt) {
    if (s.delayLeft > 0) {
        s.delayLeft -= dt;
        if (s.delayLeft > s.delay * kTolerance) return false;
        dt = std::max(0.0, -s.delayLeft);  // the part of this frame after the delay
        s.delayLeft = 0;
    }
    if (!s.started) {
        s.started = true;
        TweenProperty::Begin(s, go);
        if ((s.kind == TweenState::Kind::Alpha || s.kind == TweenState::Kind::Color) &&
            s.graphics.empty())
            Debug::LogWarning(Describe(s) + ": no component with " +
                              (s.kind == TweenState::Kind::Alpha ? "an 'alpha' or " : "") +
                              "a 'color' field; only its timing runs");
    }
    auto apply = [&](float progress) {
        TweenProperty::Apply(s, go, EaseValue(s.ease, s.backwards ? 1 - progress : progress));
    };
    s.elapsed += dt;
    for (;;) {
        if (s.duration > 0 && s.elapsed < s.duration * (1 - kTolerance)) {
            apply(float(s.elapsed / s.duration));
            return false;
        }
        // This leg is over; the remainder of the frame carries into the next one.
        s.elapsed = s.duration > 0 ? std::max(0.0, s.elapsed - s.duration) : 0;
        const bool outward = s.loop == TweenState::Loop::PingPong && !s.backwards;
        if (!outward) ++s.cyclesDone;
        if (!outward && s.cycles >= 0 && s.cyclesDone >= std::max(1, s.cycles)) {
            apply(1);  // the exact end: the target, or the start after a round trip
            return true;
        }
        if (s.duration <= 0) {
            apply(1);  // a zero-length loop takes one leg per frame
            s.backwards = outward;
            return false;
        }
        s.backwards = outward;
    }
}

void TweenRunner::Sweep() {
    if (stepping_) return;
    std::erase_if(tweens_, [this](const std::unique_ptr<TweenState>& s) {
        if (Running(*s)) return false;
        byId_.erase(s->id);
        return true;
    });
}

}  // namespace quill
