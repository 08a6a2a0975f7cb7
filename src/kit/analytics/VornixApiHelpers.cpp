#include "kit/analytics/VornixApiHelpers.h"

#include "engine/core/Debug.h"
#include "engine/net/AsciiText.h"
#include "engine/net/Base64.h"
#include "engine/net/Digest.h"
#include "kit/settings/VornixSettings.h"

namespace quill {

std::string VornixApiHelpers::TokenFor(std::string_view secret, std::string_view message) {
    std::string token = Base64::Encode(
        Digest::HmacSha256(AsciiText::FromUtf8(secret), AsciiText::FromUtf8(message)));
    token.pop_back();  // the 44th character is always the one padding "="
    return token;
}

std::string VornixApiHelpers::KeyIdFor(std::string_view secret) {
    return Digest::Md5Hex(secret);
}

std::string VornixApiHelpers::CreateToken(const std::string& message) {
    return TokenFor(Secret(), message);
}

std::string VornixApiHelpers::GetBitString() {
    return KeyIdFor(Secret());
}

const std::string& VornixApiHelpers::Secret() {
    if (!_secret) {
        _secret = VornixSettings::Load().publisherApiSecret;
        // The publisher issues 16-character secrets; anything else will be refused by the API.
        // Say so without ever showing the secret itself.
        if (_secret->size() != 16)
            Debug::LogWarning("VornixSettings: field 'publisherApiSecret' holds " +
                              std::to_string(_secret->size()) +
                              " characters where the publisher API expects 16");
    }
    return *_secret;
}

}  // namespace quill
