#pragma once
#include <ctime>
#include <string>

// The server's clock for stored rows and log lines: UTC in ISO 8601.
inline std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}
