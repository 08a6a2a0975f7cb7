/*
 * Checks a request by computing the expected key id and token from the secret and comparing them
 * with the field's parts. The key id is fixed at construction, while the token is computed anew
 * for each message.
 */
#include "RequestVerifier.h"

#include "engine/net/AsciiText.h"
#include "engine/net/Base64.h"
#include "engine/net/Digest.h"

namespace quill::apiserver {

RequestVerifier::RequestVerifier(std::string secret)
    : key_(AsciiText::FromUtf8(secret)), keyId_(Digest::Md5Hex(secret)) {}

std::string RequestVerifier::TokenFor(std::string_view message) const {
    // An HMAC-SHA256 digest has 32 bytes, which Base64 turns into 44 characters ending in exactly
    // one "=", so removing one character leaves 43.
    std::string token = Base64::Encode(Digest::HmacSha256(key_, AsciiText::FromUtf8(message)));
    token.pop_back();  // the kit drops the trailing "="
    return token;
}

std::string RequestVerifier::Check(std::string_view authorization, std::string_view scheme,
                                   std::string_view message) const {
    if (authorization.empty()) return "no Authorization field";
    const size_t a = authorization.find(' ');
    // With no first space b becomes npos too, so the next test covers both cases. Exactly two
    // spaces are accepted; a third is refused.
    const size_t b = a == std::string_view::npos ? a : authorization.find(' ', a + 1);
    if (b == std::string_view::npos || authorization.find(' ', b + 1) != std::string_view::npos)
        return "Authorization is not '<scheme> <key id> <token>'";
    const std::string_view gotScheme = authorization.substr(0, a);
    const std::string_view gotKey = authorization.substr(a + 1, b - a - 1);
    const std::string_view gotToken = authorization.substr(b + 1);
    if (gotScheme != scheme)
        return "scheme '" + std::string(gotScheme) + "' where '" + std::string(scheme) +
               "' is expected";
    if (!Digest::SameSecret(gotKey, keyId_)) return "key id does not match";
    if (!Digest::SameSecret(gotToken, TokenFor(message))) return "token does not match";
    return "";
}

}  // namespace quill::apiserver
