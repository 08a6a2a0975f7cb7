#pragma once
#include <string>
#include <string_view>

namespace quill {

// Text to ASCII bytes as a signing peer that encodes its strings as ASCII sees them: every
// character outside ASCII becomes one "?", and the HMAC runs over those bytes.
class AsciiText {
public:
    // Reads `utf8` as UTF-8; each well-formed non-ASCII character gives one "?", each byte of a
    // malformed sequence one "?".
    static std::string FromUtf8(std::string_view utf8);
};

}  // namespace quill
