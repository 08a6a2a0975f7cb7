#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quill {

// Message digests and MACs on OpenSSL's EVP interfaces, for request signing. Inputs are bytes;
// a failure inside OpenSSL throws std::runtime_error with its error text.
class Digest {
public:
    using Md5Bytes = std::array<uint8_t, 16>;
    using Sha256Bytes = std::array<uint8_t, 32>;

    static Md5Bytes Md5(std::string_view data);
    // 32 lower-case hexadecimal digits.
    static std::string Md5Hex(std::string_view data);
    static Sha256Bytes Sha256(std::string_view data);
    // RFC 2104 HMAC with SHA-256; any key length, the empty key included.
    static Sha256Bytes HmacSha256(std::string_view key, std::string_view message);

    // Lower-case hexadecimal, two digits per byte, no separators.
    static std::string Hex(std::span<const uint8_t> bytes);
    // Compares in time that depends only on the lengths (for checking tokens).
    static bool SameSecret(std::string_view a, std::string_view b);
};

}  // namespace quill
