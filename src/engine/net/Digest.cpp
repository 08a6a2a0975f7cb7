/*
 * Computes MD5, SHA-256 and HMAC-SHA256 through OpenSSL, and offers hex output and secret
 * comparison. The plain digests share one template, while the HMAC sets up a fresh context for
 * each call. Any OpenSSL failure ends in Fail, which throws, so a caller never receives a partly
 * filled result.
 */
#include "engine/net/Digest.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace quill {

namespace {

// Reports the oldest queued OpenSSL error, then empties the queue so leftovers are not blamed on a
// later call.
[[noreturn]] void Fail(const char* what) {
    char text[256] = "no detail";
    if (unsigned long e = ERR_get_error()) ERR_error_string_n(e, text, sizeof text);
    ERR_clear_error();
    throw std::runtime_error(std::string(what) + " failed: " + text);
}

// N must equal the digest's own length, because EVP_Digest is not told how large out is.
template <size_t N>
std::array<uint8_t, N> OneShot(const EVP_MD* md, std::string_view data, const char* what) {
    std::array<uint8_t, N> out{};
    unsigned len = 0;
    if (!md || !EVP_Digest(data.data(), data.size(), out.data(), &len, md, nullptr) || len != N)
        Fail(what);
    return out;
}

// Fetched once: the algorithm object is read-only and may be shared between threads.
EVP_MAC* Hmac() {
    static EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    return mac;
}

// Lets unique_ptr free the context even when Fail throws.
struct MacCtxDeleter {
    void operator()(EVP_MAC_CTX* c) const { EVP_MAC_CTX_free(c); }
};

}  // namespace

Digest::Md5Bytes Digest::Md5(std::string_view data) {
    return OneShot<16>(EVP_md5(), data, "MD5");
}

std::string Digest::Md5Hex(std::string_view data) {
    return Hex(Md5(data));
}

Digest::Sha256Bytes Digest::Sha256(std::string_view data) {
    return OneShot<32>(EVP_sha256(), data, "SHA-256");
}

Digest::Sha256Bytes Digest::HmacSha256(std::string_view key, std::string_view message) {
    if (!Hmac()) Fail("HMAC fetch");
    std::unique_ptr<EVP_MAC_CTX, MacCtxDeleter> ctx(EVP_MAC_CTX_new(Hmac()));
    if (!ctx) Fail("HMAC context");
    // A writable array, since the parameter constructor takes a non-const char pointer; the length
    // 0 passed with it makes OpenSSL measure the string.
    char digestName[] = "SHA256";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
        OSSL_PARAM_construct_end()};
    // A null key would mean "keep the previous key"; the empty key needs a real pointer.
    static const unsigned char kNoKey = 0;
    const auto* k = key.empty() ? &kNoKey : reinterpret_cast<const unsigned char*>(key.data());
    Sha256Bytes out{};
    size_t len = 0;
    if (!EVP_MAC_init(ctx.get(), k, key.size(), params) ||
        !EVP_MAC_update(ctx.get(), reinterpret_cast<const unsigned char*>(message.data()),
                        message.size()) ||
        !EVP_MAC_final(ctx.get(), out.data(), &len, out.size()) || len != out.size())
        Fail("HMAC-SHA256");
    return out;
}

std::string Digest::Hex(std::span<const uint8_t> bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High half first, so 0xAF becomes "af".
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

// CRYPTO_memcmp takes the same time wherever the bytes differ. Lengths are compared first, as it
// reads a.size() bytes from both sides.
bool Digest::SameSecret(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace quill
