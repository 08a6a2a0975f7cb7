#pragma once
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace quill {

enum class LogLevel { Info, Warning, Error };

// The engine's log. `logEnabled` is the logger switch the game turns off at start-up: it
// silences ordinary lines only. Warnings and errors always reach the output (stderr) and the
// log file, so a broken content file never fails unseen. Quiet (`--quiet`) keeps errors only
// on the output; the file still gets everything that passes the switch. Capture sinks see every
// line, so tests and scenarios can check what would have been logged.
class Debug {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void Write(LogLevel level, const std::string& message);

    static bool logEnabled();
    static void SetLogEnabled(bool on);

    static void SetQuiet(bool on);

    // Where lines go (stderr by default).
    static void SetOutput(Sink sink);
    // Also appends lines to this file (one a line, with their level); "" stops. False, with
    // the file left unset, when it cannot be opened.
    static bool SetLogFile(const std::filesystem::path& file);
    // Sinks that see every line, on or off. Returns an id for RemoveCapture.
    static int AddCapture(Sink sink);
    static void RemoveCapture(int id);

private:
    struct State;
    static State& state();
};

}  // namespace quill
