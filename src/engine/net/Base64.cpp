/*
 * Converts bytes to Base64 text and back, leaving the bit work to OpenSSL and handling the
 * alphabet, padding and length rules around it. Both directions use the standard alphabet inside
 * and translate the two URL-safe characters.
 */
#include "engine/net/Base64.h"

#include <openssl/evp.h>

namespace quill {

std::string Base64::Encode(std::span<const uint8_t> bytes, Alphabet alphabet, bool pad) {
    // Each started group of three bytes takes four characters, and EVP_EncodeBlock also writes a
    // terminating zero: 4 bytes need 8 + 1. The resize then drops the terminator.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  int(bytes.size()));
    out.resize(size_t(n));
    if (alphabet == Alphabet::UrlSafe)
        for (char& c : out) c = c == '+' ? '-' : c == '/' ? '_' : c;
    if (!pad)
        while (!out.empty() && out.back() == '=') out.pop_back();
    return out;
}

std::string Base64::Encode(std::string_view bytes, Alphabet alphabet, bool pad) {
    return Encode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), alphabet,
                  pad);
}

std::optional<std::string> Base64::Decode(std::string_view text, Alphabet alphabet) {
    const char c62 = alphabet == Alphabet::UrlSafe ? '-' : '+';
    const char c63 = alphabet == Alphabet::UrlSafe ? '_' : '/';
    size_t data = text.size();
    while (data > 0 && text[data - 1] == '=') --data;
    const size_t padding = text.size() - data;
    // One leftover character carries just 6 bits, too few for a byte.
    if (padding > 2 || data % 4 == 1) return std::nullopt;
    // Padding, if present, must complete the group: "QQ==" passes, "QQ=" does not.
    if (padding && (data + padding) % 4 != 0) return std::nullopt;
    // EVP reads only the standard alphabet and skips blanks, so check and translate first.
    std::string std(text.substr(0, data));
    for (char& c : std) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (c == c62)
            c = '+';
        else if (c == c63)
            c = '/';
        else if (!plain)
            return std::nullopt;
    }
    const size_t tail = data % 4;  // 0, 2 or 3 characters in the last group
    // The decoder needs whole groups: "QQ" becomes "QQ==", whose 3 decoded bytes are cut to 1
    // below.
    if (tail) std.append(4 - tail, '=');
    std::string out(std.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(std.data()), int(std.size()));
    if (n < 0) return std::nullopt;
    // EVP counts the padding as zero bytes.
    out.resize(size_t(n) - (tail ? 4 - tail : 0));
    return out;
}

}  // namespace quill
