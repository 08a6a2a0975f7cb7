#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/World.h"

namespace quill {

// One event of the mediation service with any number of handlers, called in the order they
// were added. Each call is guarded: a throwing handler is logged with the event's name and the
// others still run. Handlers may add or remove handlers while the event runs; the change counts
// from the next Invoke.
template <class... Args>
class MediationEvent {
public:
    using Handler = std::function<void(const Args&...)>;

    explicit MediationEvent(std::string name = "mediation event") : name_(std::move(name)) {}

    // Returns an id for Remove. An empty handler is not added (id 0).
    int Add(Handler h) {
        if (!h) return 0;
        handlers_.emplace_back(next_, std::move(h));
        return next_++;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& p) { return p.first == id; });
    }
    void Clear() { handlers_.clear(); }
    size_t count() const { return handlers_.size(); }
    const std::string& name() const { return name_; }

    void Invoke(const Args&... args) const {
        auto copy = handlers_;
        for (const auto& entry : copy) {
            const auto& h = entry.second;  // clang 14 cannot capture a structured binding
            World::Guarded([&] { h(args...); }, [&] { return name_; });
        }
    }

private:
    std::string name_;
    std::vector<std::pair<int, Handler>> handlers_;
    int next_ = 1;
};

}  // namespace quill
