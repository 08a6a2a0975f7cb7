// The remote-config answer merged with the cache file, as a launch does: input = the cache
// file's text, a NUL byte, the server's answer.
#include <fstream>

#include "FuzzSupport.h"
#include "kit/analytics/Cache.h"
#include "kit/analytics/RemoteConfigHelpers.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    const auto [cache, answer] = fuzz::SplitAtNul(data, size);
    std::ofstream(Cache::FilePath(), std::ios::binary | std::ios::trunc) << cache;
    RemoteConfigHelpers::Reset();
    RemoteConfigHelpers::clock = [] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(1'900'000'000));
    };
    RemoteConfigHelpers::SetDefaultValues(std::map<std::string, RemoteConfigHelpers::Json>{
        {"TimeToShowInter", 0}, {"StaticInterTest", false}, {"ShowAdOnExit", 1}});
    try {
        RemoteConfigHelpers::GetCache();
        RemoteConfigHelpers::GetResponse(answer);
        RemoteConfigHelpers::MergeCacheWithResponse();
        RemoteConfigHelpers::UpdateLocalConfig();
        Cache::SaveCache(RemoteConfigHelpers::cache());
    } catch (const std::exception&) {
        // An answer that cannot be used is refused; the fault would be anything else.
    }
    return 0;
}
