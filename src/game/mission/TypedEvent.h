#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/World.h"
#include "engine/script/Event.h"
#include "engine/script/TypeInfo.h"

namespace quill {

// An Event raised with typed arguments (none or one). Persistent calls from content that store
// no argument of their own get the raised value, like a value-changed event; code listeners
// get it typed. Listeners without arguments (Event's own) still run.
template <class... A>
class TypedEvent : public Event {
    static_assert(sizeof...(A) <= 1, "events carry at most one value");

public:
    using Event::AddListener;
    int AddListener(std::function<void(A...)> listener) requires(sizeof...(A) > 0) {
        typed_.emplace_back(--nextTyped_, std::move(listener));
        return nextTyped_;
    }
    // Takes an id from either AddListener (typed ids are negative, Event's positive).
    void RemoveListener(int id) {
        if (id < 0)
            std::erase_if(typed_, [id](auto& l) { return l.first == id; });
        else
            Event::RemoveListener(id);
    }
    void RemoveAllListeners() {
        Event::RemoveAllListeners();
        typed_.clear();
    }
    size_t listenerCount() const { return Event::listenerCount() + typed_.size(); }

    void Invoke(A... args) const {
        if constexpr (sizeof...(A) == 0) {
            Event::Invoke();
        } else {
            Value dynamicArg = ValueTraits<std::decay_t<A>...>::To(args...);
            Event::Invoke(&dynamicArg);
        }
        auto now = typed_;  // a listener may rewire the event
        for (auto& listener : now) {
            auto& fn = listener.second;  // clang 14 cannot capture a structured binding
            World::Guard("event listener", [&] { fn(args...); });
        }
    }

private:
    std::vector<std::pair<int, std::function<void(A...)>>> typed_;
    int nextTyped_ = 0;
};

// In content a typed event is written like any event (its persistent calls).
template <class... A>
struct ValueTraits<TypedEvent<A...>> : ValueTraits<Event> {};

}  // namespace quill
