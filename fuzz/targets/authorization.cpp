// The dev server's check of the Authorization field: input = the field, a NUL byte, the
// signed message. Only the field the kit would compute passes.
#include "FuzzSupport.h"
#include "RequestVerifier.h"

using namespace quill::apiserver;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const RequestVerifier verifier("0123456789abcdef");
    const auto [field, message] = quill::fuzz::SplitAtNul(data, size);
    for (const char* scheme : {"hmac", "HMAC"}) {
        const bool passed = verifier.Check(field, scheme, message).empty();
        const std::string good =
            std::string(scheme) + " " + verifier.keyId() + " " + verifier.TokenFor(message);
        if (passed != (field == good)) __builtin_trap();
    }
    return 0;
}
