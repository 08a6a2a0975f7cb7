#pragma once
#include <string>
#include <string_view>

namespace quill::apiserver {

// Checks the Authorization field the kit puts on every publisher-API request:
// "<scheme> <key id> <token>", key id = MD5 hex of the secret, token = Base64 of
// HMAC-SHA256(secret, message) without its last character. The secret never leaves this class.
class RequestVerifier {
public:
    explicit RequestVerifier(std::string secret);

    // "" when the field signs `message` under `scheme`; otherwise why not (safe to log).
    std::string Check(std::string_view authorization, std::string_view scheme,
                      std::string_view message) const;

    // The token the kit computes for `message` (43 characters).
    std::string TokenFor(std::string_view message) const;
    const std::string& keyId() const { return keyId_; }

private:
    std::string key_;  // ASCII bytes of the secret
    std::string keyId_;
};

}  // namespace quill::apiserver
