/*
 * Sends a log line first to the capture sinks, then, when logging is on, to the output sink or to
 * stderr if none is set. The switch, the sinks and the id counter live in one State, and its mutex
 * guards each access to them.
 */
#include "engine/core/Debug.h"

#include <iostream>

namespace quill {

struct Debug::State {
    std::mutex mutex;
    bool enabled = true;
    Sink output;
    std::vector<std::pair<int, Sink>> captures;
    int nextId = 1;
};

Debug::State& Debug::state() {
    // Built on first use, so logging works even from another file's static initialisers.
    static State s;
    return s;
}

void Debug::Log(const std::string& message) {
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(const std::string& message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(const std::string& message) {
    Write(LogLevel::Error, message);
}

void Debug::Write(LogLevel level, const std::string& message) {
    State& s = state();
    std::vector<Sink> captures;
    Sink output;
    bool enabled;
    {
        // Sinks are copied under the lock and called after it is released. The mutex is not
        // recursive, so a sink that logs or removes itself would otherwise deadlock. A sink
        // removed meanwhile by another thread may still get this line.
        std::lock_guard lock(s.mutex);
        for (auto& [id, sink] : s.captures) captures.push_back(sink);
        output = s.output;
        enabled = s.enabled;
    }
    for (auto& sink : captures) sink(level, message);
    if (!enabled) return;
    if (output) {
        output(level, message);
        return;
    }
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    std::cerr << prefix << message << '\n';
}

bool Debug::logEnabled() {
    std::lock_guard lock(state().mutex);
    return state().enabled;
}

void Debug::SetLogEnabled(bool on) {
    std::lock_guard lock(state().mutex);
    state().enabled = on;
}

void Debug::SetOutput(Sink sink) {
    std::lock_guard lock(state().mutex);
    state().output = std::move(sink);
}

int Debug::AddCapture(Sink sink) {
    std::lock_guard lock(state().mutex);
    // Ids count up and are not handed out again after a removal, so an old id cannot remove a
    // newer sink.
    int id = state().nextId++;
    state().captures.emplace_back(id, std::move(sink));
    return id;
}

void Debug::RemoveCapture(int id) {
    std::lock_guard lock(state().mutex);
    auto& c = state().captures;
    std::erase_if(c, [id](auto& p) { return p.first == id; });
}

}  // namespace quill
