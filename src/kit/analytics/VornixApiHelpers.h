#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// Signs requests to the publisher API. The shared secret is a setting ("VornixSettings"), read
// when the class is first used; it is never logged and never leaves this class except as the
// digests below. Main thread only.
class VornixApiHelpers {
public:
    // Token for `message` (the JSON body of a tracking post, the full address of a remote-config
    // request): Base64 (standard alphabet) of HMAC-SHA256 over the message, keyed with the
    // secret, both taken as ASCII with every other character as "?"; the trailing "=" is
    // dropped, so always 43 characters.
    static std::string CreateToken(const std::string& message);
    // Key id: MD5 of the secret's UTF-8 bytes as 32 lower-case hex digits.
    static std::string GetBitString();

    // The same two for a given secret (tools, tests, the dev server's side of the check).
    static std::string TokenFor(std::string_view secret, std::string_view message);
    static std::string KeyIdFor(std::string_view secret);

    // Forgets the secret, so the next use reads the settings again.
    static void ForgetSecret() { _secret.reset(); }

private:
    static const std::string& Secret();
    static inline std::optional<std::string> _secret;
};

}  // namespace quill
