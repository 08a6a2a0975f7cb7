#pragma once
#include <string>

namespace quill {

// A channel notifications are posted on; the player can silence each one.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    // As the platform counts: 0 none up to 4 high; 3 is the default importance.
    int importance = 3;
};

}  // namespace quill
