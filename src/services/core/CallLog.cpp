/*
 * Searches a double's recorded calls by operation name or by the journal's matching rule, scanning
 * from the oldest entry.
 */
#include "services/core/CallLog.h"

#include "services/journal/Journal.h"

namespace quill {

namespace {
// Ordered and plain JSON are different types, so the entry is written out and parsed again to get
// the plain form used for matching.
nlohmann::json Plain(const nlohmann::ordered_json& entry) {
    return nlohmann::json::parse(entry.dump());
}
}  // namespace

std::vector<nlohmann::ordered_json> CallLog::Of(const std::string& call) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& c : calls_)
        if (c.value("call", "") == call) out.push_back(c);
    return out;
}

std::optional<nlohmann::ordered_json> CallLog::Find(const nlohmann::json& subset) const {
    for (const auto& c : calls_)
        if (Journal::Matches(Plain(c), subset)) return c;
    return std::nullopt;
}

size_t CallLog::Count(const nlohmann::json& subset) const {
    size_t n = 0;
    for (const auto& c : calls_) n += Journal::Matches(Plain(c), subset) ? 1 : 0;
    return n;
}

}  // namespace quill
