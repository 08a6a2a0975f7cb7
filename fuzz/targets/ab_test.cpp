// An A/B test of the answer and its end time: input = the test's JSON entry, or else the text
// of its "endTs". Every date a four-digit year allows must compare without overflow.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "kit/analytics/IsoTime.h"
#include "kit/analytics/RemoteConfigHelpers.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    const std::string text = fuzz::Text(data, size);
    RemoteConfigHelpers::clock = [] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(1'900'000'000));
    };
    RemoteConfigHelpers::Json entry = RemoteConfigHelpers::Json::parse(text, nullptr, false);
    if (entry.is_discarded()) {
        entry = {{"type", "ABTEST"}, {"name", "A"}, {"endTs", text}};
        (void)IsoTime::ParseUtc(text);
    }
    try {
        (void)RemoteConfigHelpers::IsExpired(entry);
    } catch (const std::exception&) {
    }
    return 0;
}
