/*
 * Turns notification calls into JSON entries that name the service and the call first, followed by
 * the call's own values. The ordered JSON type keeps the keys as written here, so equal calls give
 * equal text.
 */
#include "services/notifications/NotificationCenterCalls.h"

#include <ctime>

namespace quill {

nlohmann::ordered_json NotificationCenterCalls::RegisterChannel(const NotificationChannel& c) {
    return {{"service", kService}, {"call", "registerChannel"},    {"id", c.id},
            {"name", c.name},      {"description", c.description}, {"importance", c.importance}};
}

nlohmann::ordered_json NotificationCenterCalls::Schedule(const ScheduledNotification& n,
                                                         bool explicitId) {
    return {{"service", kService},
            {"call", "schedule"},
            {"id", n.id},
            {"explicitId", explicitId},
            {"channel", n.channel},
            {"title", n.notification.title},
            {"text", n.notification.text},
            {"fireTime", UtcText(n.notification.fireTime)}};
}

nlohmann::ordered_json NotificationCenterCalls::CancelAll() {
    return {{"service", kService}, {"call", "cancelAll"}};
}

std::string NotificationCenterCalls::UtcText(std::chrono::system_clock::time_point t) {
    // The cast drops the fraction instead of rounding, so 07:00:05.9 is written as 07:00:05Z.
    const std::time_t secs =
        std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    std::tm tm{};
    gmtime_r(&secs, &tm);
    // With a four-digit year the text takes 20 characters and the closing null, which fits.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace quill
