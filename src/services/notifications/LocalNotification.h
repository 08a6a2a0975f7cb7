#pragma once
#include <chrono>
#include <string>

namespace quill {

// A notification to show at `fireTime`.
struct LocalNotification {
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
};

}  // namespace quill
