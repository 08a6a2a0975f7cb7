#pragma once
#include <chrono>
#include <optional>
#include <string_view>

namespace quill {

// ISO 8601 date and time texts as the publisher API writes them ("2026-12-31T23:59:59Z",
// "2026-12-31T23:59:59.250+02:00", "2026-12-31 08:00-0500", "2026-12-31").
class IsoTime {
public:
    using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

    // The instant in UTC. A time-zone designator ("Z", "+hh", "+hh:mm", "+hhmm", or "-")
    // is honoured; a text without one is read as UTC, so every device reads the same instant;
    // a date alone is its midnight. Nothing for any other text, an empty one included.
    static std::optional<TimePoint> ParseUtc(std::string_view text);
};

}  // namespace quill
