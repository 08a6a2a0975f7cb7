// The dev server's tracking record: what it accepts reads back to the same record.
#include "FuzzSupport.h"
#include "ServerError.h"
#include "TrackingRecord.h"

using namespace quill::apiserver;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const TrackingRecord r = TrackingRecord::Parse(quill::fuzz::Text(data, size));
        const TrackingRecord again = TrackingRecord::Parse(r.Canonical());
        if (again.Canonical() != r.Canonical()) __builtin_trap();
    } catch (const ServerError&) {
    }
    return 0;
}
