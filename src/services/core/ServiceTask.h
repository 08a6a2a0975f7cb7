#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/World.h"
#include "services/core/ServiceQueue.h"

namespace quill {

// The answer of an asynchronous service call, as the services' own client libraries hand it
// out: poll `IsCompleted()` once per frame, or attach a continuation. Copies share one state.
//
// Continuations run on the main thread: the ones attached before completion run (guarded) when
// the service completes the task, which services do from ServiceQueue during a frame; one
// attached to a task already complete runs in the next frame, never inside the attaching call.
template <class T>
class ServiceTask {
public:
    using Continuation = std::function<void(const T&)>;

    // A task that is not complete yet; the service keeps a copy and completes it later.
    static ServiceTask Pending(std::string what) {
        ServiceTask t;
        t.state_ = std::make_shared<State>();
        t.state_->what = std::move(what);
        return t;
    }

    // A default-made task is no task: never complete, and attaching to it throws.
    ServiceTask() = default;

    bool IsCompleted() const { return state_ && state_->done; }
    // Throws std::logic_error while not complete.
    const T& Result() const {
        if (!IsCompleted()) throw std::logic_error(Name() + ": not complete yet");
        return state_->result;
    }

    void ContinueWithOnMainThread(Continuation fn) {
        if (!state_) throw std::logic_error("continuation attached to an empty service task");
        if (!state_->done) {
            state_->continuations.push_back(std::move(fn));
            return;
        }
        ServiceQueue::Post(state_.get(), state_->what,
                           [s = state_, fn = std::move(fn)] { fn(s->result); });
    }

    // Service side. Completing twice is a bug in the service and throws.
    void Complete(T result) const {
        if (!state_) throw std::logic_error("an empty service task cannot complete");
        if (state_->done) throw std::logic_error(state_->what + ": completed twice");
        state_->done = true;
        state_->result = std::move(result);
        auto pending = std::move(state_->continuations);
        state_->continuations.clear();
        for (auto& fn : pending) World::Guard(state_->what, [&] { fn(state_->result); });
    }

private:
    std::string Name() const { return state_ ? state_->what : "empty service task"; }

    struct State {
        std::string what;
        bool done = false;
        T result{};
        std::vector<Continuation> continuations;
    };
    std::shared_ptr<State> state_;
};

}  // namespace quill
