/*
 * Sends each log line to the capture sinks, the log file and the output, with stderr standing in
 * when no output is set. Everything goes through Write, which reads the shared State under its
 * mutex. The sinks are copied there and called after the lock is released, so a sink may itself
 * log or change the captures without deadlocking.
 */
#include "engine/core/Debug.h"

#include <fstream>
#include <iostream>

#include "engine/core/FrameTally.h"

namespace quill {

struct Debug::State {
    std::mutex mutex;
    bool enabled = true;
    bool quiet = false;
    Sink output;
    std::ofstream file;
    std::vector<std::pair<int, Sink>> captures;
    int nextId = 1;
};

Debug::State& Debug::state() {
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

// With the switch off, an Info line reaches the captures alone. With quiet on, a warning still
// goes to the file but not to the output.
void Debug::Write(LogLevel level, const std::string& message) {
    FrameTally::Count(FrameTally::LogLines);
    State& s = state();
    std::vector<Sink> captures;
    Sink output;
    bool shown;
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    {
        std::lock_guard lock(s.mutex);
        // These are copies, so a sink removed by another thread just after this may still get the
        // line.
        for (auto& [id, sink] : s.captures) captures.push_back(sink);
        output = s.output;
        // The switch silences ordinary lines; quiet keeps the errors alone.
        const bool passes = s.enabled || level != LogLevel::Info;
        shown = passes && (!s.quiet || level == LogLevel::Error);
        if (passes && s.file.is_open()) {
            s.file << prefix << message << '\n';
            // Warnings and errors are pushed out at once, so they are in the file even if the
            // process dies soon after; ordinary lines may wait in the stream's buffer.
            if (level != LogLevel::Info) s.file.flush();
        }
    }
    for (auto& sink : captures) sink(level, message);
    if (!shown) return;
    if (output) {
        output(level, message);
        return;
    }
    std::cerr << prefix << message << '\n';
}

void Debug::SetQuiet(bool on) {
    std::lock_guard lock(state().mutex);
    state().quiet = on;
}

bool Debug::SetLogFile(const std::filesystem::path& file) {
    std::lock_guard lock(state().mutex);
    State& s = state();
    if (s.file.is_open()) s.file.close();
    if (file.empty()) return true;
    // Drops error flags left by the previous file.
    s.file.clear();
    s.file.open(file, std::ios::app);
    return s.file.is_open();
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

// Ids count up from 1 and are not reused after a removal.
int Debug::AddCapture(Sink sink) {
    std::lock_guard lock(state().mutex);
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
