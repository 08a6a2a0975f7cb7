#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/tween/TweenState.h"

namespace quill {

class GameObject;

// Owns the running tweens and advances them in the frame's Tweens phase. Internal to the tween
// system; game code uses Tween and TweenHandle.
class TweenRunner {
public:
    static TweenRunner& Get();

    // A new tween of `target`, which must be a live object (throws NullReferenceException
    // otherwise, like any handle followed to nothing). Installs the frame hook on first use.
    TweenState& Add(GameObject* target, TweenState::Kind kind, TweenState::Shape shape,
                    float seconds);
    // The running tween with this id, or nullptr once it ended or its target is gone.
    TweenState* Find(uint64_t id);

    void Cancel(uint64_t id);
    void Cancel(const GameObject* target);
    void CancelAll();
    bool IsTweening(const GameObject* target) const;
    size_t Count() const;

    // "tween Move on 'Canvas/Dialog'", for log lines.
    static std::string Describe(const TweenState& s);

private:
    TweenRunner() = default;
    void Step();
    // Moves the tween on by `dt` seconds; true when it has just completed.
    bool Advance(TweenState& s, GameObject& go, double dt);
    void Sweep();
    static bool Running(const TweenState& s);

    std::vector<std::unique_ptr<TweenState>> tweens_;  // in start order
    std::unordered_map<uint64_t, TweenState*> byId_;
    uint64_t nextId_ = 1;
    bool hooked_ = false;
    bool stepping_ = false;
};

}  // namespace quill
