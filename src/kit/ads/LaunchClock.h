#pragma once
#include <chrono>
#include <functional>

namespace quill {

// The wall clock the launch bookkeeping counts days with: UTC now, whole seconds, and the
// device's current offset from UTC (only needed to read dates older builds wrote in local
// time). The system clock unless a test set another.
class LaunchClock {
public:
    using TimePoint = std::chrono::sys_seconds;

    static TimePoint Now();
    static std::chrono::seconds UtcOffset();

    // Replaces the clock (both answers); Reset puts the system clock back.
    static void Set(std::function<TimePoint()> now, std::chrono::seconds utcOffset);
    static void Reset();
};

}  // namespace quill
