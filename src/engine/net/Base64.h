#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quill {

// Base64 of RFC 4648 on OpenSSL's EVP block coder: the standard alphabet (section 4) and the
// URL- and file-name-safe one (section 5, "-" and "_").
class Base64 {
public:
    enum class Alphabet { Standard, UrlSafe };

    static std::string Encode(std::span<const uint8_t> bytes,
                              Alphabet alphabet = Alphabet::Standard, bool pad = true);
    static std::string Encode(std::string_view bytes, Alphabet alphabet = Alphabet::Standard,
                              bool pad = true);
    // The bytes, or nullopt for a character outside the alphabet, padding anywhere but the end,
    // or a length no encoding has. Padding may be left out.
    static std::optional<std::string> Decode(std::string_view text,
                                             Alphabet alphabet = Alphabet::Standard);
};

}  // namespace quill
