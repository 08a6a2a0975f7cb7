#pragma once
#include <string>
#include <vector>

#include "kit/analytics/Metrics.h"

namespace quill {

// The record posted to the publisher's tracking endpoint. Member names are the JSON keys and
// their order is the order on the wire: the body is signed, so it must come out byte for byte
// the same on every run.
struct VornixTracking {
    std::string idfa;
    std::string bundle_id;
    std::string session_id;
    std::string os;
    std::string build;
    std::vector<Metrics> metrics;

    // Compact JSON, members in declaration order, no whitespace. Invalid UTF-8 in a text is
    // written as U+FFFD rather than thrown, so a bad event value never stops a post.
    std::string ToJson() const;
};

}  // namespace quill
