#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace quill {

enum class LogLevel { Info, Warning, Error };

// The engine's log. `logEnabled` is the logger switch the game turns off at start-up; capture
// sinks still see every line, so tests and scenarios can check what would have been logged.
class Debug {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void Write(LogLevel level, const std::string& message);

    static bool logEnabled();
    static void SetLogEnabled(bool on);

    // Where enabled lines go (stderr by default).
    static void SetOutput(Sink sink);
    // Sinks that see every line, on or off. Returns an id for RemoveCapture.
    static int AddCapture(Sink sink);
    static void RemoveCapture(int id);

private:
    struct State;
    static State& state();
};

}  // namespace quill
