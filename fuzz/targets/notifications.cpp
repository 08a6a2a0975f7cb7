// The notification table (CSV) the notification manager reads.
#include "FuzzSupport.h"
#include "engine/scene/ContentLoader.h"
#include "kit/analytics/VornixNotifsManager.h"

using namespace quill;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    VornixNotifsManager::Table table;
    try {
        // ContentError is the expected refusal of a malformed table. Another exception type would
        // escape the target and be reported as a crash.
        VornixNotifsManager::ParseTable(fuzz::Text(data, size), "notifs.csv", table);
    } catch (const ContentError&) {
    }
    return 0;
}
