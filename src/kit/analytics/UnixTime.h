#pragma once
#include <chrono>
#include <string>

namespace quill {

// Whole seconds since 1970 as text: the time stamps of tracking records and their sessions.
inline std::string UnixSecondsNow() {
    using namespace std::chrono;
    return std::to_string(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace quill
