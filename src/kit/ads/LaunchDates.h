#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "kit/ads/LaunchClock.h"

namespace quill {

// The launch dates kept in the store ("dateFirstCo", "dateLastCo") as text.
//
// Written in one form whatever the device's culture: ISO 8601 in UTC, "yyyy-MM-ddTHH:mm:ssZ".
// Older builds wrote the culture's default date and time in local time instead ("3/5/2024
// 2:03:05 PM", "05.03.2024 14:03:05", ...); ParseLegacy reads those when the text can only
// mean one date.
class LaunchDates {
public:
    using TimePoint = LaunchClock::TimePoint;

    static std::string Format(TimePoint t);
    // Only the form Format writes; anything else is nullopt.
    static std::optional<TimePoint> ParseStored(const std::string& text);
    // A culture-formatted local date and time: day, month and year separated by '/', '.' or
    // '-' (year first or last, two or four digits when last), then H:mm or H:mm:ss with an
    // optional AM/PM, read at `utcOffset` from UTC. A day-month order that the numbers do not
    // settle (3/5/2024: March or May?) is nullopt rather than a guess; so is any other text.
    static std::optional<TimePoint> ParseLegacy(const std::string& text,
                                                std::chrono::seconds utcOffset);
    // Whole days from `from` to `to`, truncated toward zero (negative when `to` is earlier).
    static int WholeDays(TimePoint from, TimePoint to);
};

}  // namespace quill
