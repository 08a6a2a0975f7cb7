#pragma once
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "services/notifications/NotificationChannel.h"
#include "services/notifications/ScheduledNotification.h"

namespace quill {

// The entries the notification client journals, built in one place.
class NotificationCenterCalls {
public:
    static constexpr const char* kService = "notifications";

    static nlohmann::ordered_json RegisterChannel(const NotificationChannel& channel);
    // `explicitId`: the caller chose the id.
    static nlohmann::ordered_json Schedule(const ScheduledNotification& n, bool explicitId);
    static nlohmann::ordered_json CancelAll();

    // "2026-12-23T07:00:05Z": UTC, whole seconds.
    static std::string UtcText(std::chrono::system_clock::time_point t);
};

}  // namespace quill
