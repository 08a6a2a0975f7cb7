#pragma once
#include <string>
#include <vector>

namespace quill::apiserver {

// One tracking post as the kit sends it: the device fields and its metrics (always one).
struct TrackingRecord {
    struct Metric {
        std::string evt, value, ts;
    };
    std::string idfa, bundleId, sessionId, os, build;
    std::vector<Metric> metrics;

    // Reads the JSON body; throws ServerError naming the field that is missing or not a text.
    static TrackingRecord Parse(const std::string& body);
    // The body the kit's serialiser writes for this record: fields in order, no whitespace.
    std::string Canonical() const;
};

}  // namespace quill::apiserver
