#pragma once
#include <string>

#include "services/notifications/LocalNotification.h"

namespace quill {

// A notification the platform holds until it fires or is cancelled.
struct ScheduledNotification {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

}  // namespace quill
