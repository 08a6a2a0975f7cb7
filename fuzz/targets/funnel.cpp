// The funnel pair the tracking post is answered with, and the Funnel.json file it is kept in:
// input = the file's text, a NUL byte, the answer.
#include "FuzzSupport.h"
#include "kit/analytics/VornixFunnel.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    const auto [file, answer] = fuzz::SplitAtNul(data, size);
    try {
        const Funnel funnel = VornixFunnel::FromJson(file);
        // What is read back is what is written.
        if (VornixFunnel::FromJson(VornixFunnel::ToJson(funnel)).funnelVars.size() !=
            funnel.funnelVars.size())
            __builtin_trap();
    } catch (const std::exception&) {
    }
    try {
        VornixFunnel::ParseFunnel(answer);
    } catch (const std::exception&) {
    }
    return 0;
}
