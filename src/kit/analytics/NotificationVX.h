#pragma once
#include <cstdint>
#include <string>

namespace quill {

// One row of the notification table: what to show, how long after scheduling, and the
// category it is drawn from.
class NotificationVX {
public:
    int32_t id = 0;
    std::string title;
    std::string body;
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    std::string category;

    // Schedules it on the default channel under its own id (VornixNotifs).
    void sendNotification() const;
};

}  // namespace quill
