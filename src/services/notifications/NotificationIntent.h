#pragma once
#include <string>

#include "services/notifications/LocalNotification.h"

namespace quill {

// The notification the player tapped to open the app.
struct NotificationIntent {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

}  // namespace quill
