/*
 * Answers from the system clock or from one process-wide override; an override counts as installed
 * only while its function is non-empty, and then it supplies both answers.
 */
#include "kit/ads/LaunchClock.h"

#include <ctime>
#include <utility>

namespace quill {

namespace {

struct Override {
    std::function<LaunchClock::TimePoint()> now;
    std::chrono::seconds utcOffset{0};
};
Override& current() {
    static Override o;
    return o;
}

}  // namespace

LaunchClock::TimePoint LaunchClock::Now() {
    if (current().now) return current().now();
    // The system clock is finer than a second; floor drops the fraction.
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

std::chrono::seconds LaunchClock::UtcOffset() {
    if (current().now) return current().utcOffset;
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

void LaunchClock::Set(std::function<TimePoint()> now, std::chrono::seconds utcOffset) {
    current() = {std::move(now), utcOffset};
}

void LaunchClock::Reset() {
    current() = {};
}

}  // namespace quill
