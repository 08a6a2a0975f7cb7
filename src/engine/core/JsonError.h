#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// Says where and why a JSON text could not be read, for messages that name the file and the
// place. nlohmann reports a syntax error with its byte, but a number too large to hold
// ("1e400") as an out-of-range error without one, and a wrong type later as a type error:
// every kind is an `nlohmann::json::exception`, and every reader of outside or content JSON
// catches that, never only `parse_error`.
class JsonError {
public:
    // "line L, column C: <what>" where the place is known, else "<what>"; `what` drops
    // nlohmann's "[json.exception...]" prefix.
    static std::string Describe(std::string_view text, const nlohmann::json::exception& e);
    // nlohmann's message without its "[json.exception...]" prefix (and, for a syntax error,
    // without the line and column it repeats).
    static std::string Message(const nlohmann::json::exception& e);
    // The byte offset the error points at, where it is known.
    static std::optional<size_t> Offset(std::string_view text, const nlohmann::json::exception& e);
    // Why `text` is not JSON, as Describe says it; "" when it is. For readers that parse
    // without exceptions and only then ask.
    static std::string Why(std::string_view text);
    // "line L, column C" (both 1-based) of a byte offset.
    static std::string Place(std::string_view text, size_t offset);
};

}  // namespace quill
