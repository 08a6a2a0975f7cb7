#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quill {

// What a test double received, as entries of the same shape as the journal's ("service",
// "call", arguments by name, in call order) but kept by the double alone: a double never
// writes the journal.
class CallLog {
public:
    void Record(nlohmann::ordered_json entry) { calls_.push_back(std::move(entry)); }

    const std::vector<nlohmann::ordered_json>& calls() const { return calls_; }
    // Calls of one operation ("design", "logEvent", ...), in order.
    std::vector<nlohmann::ordered_json> Of(const std::string& call) const;
    // The first call holding every member of `subset` (the journal's matching rule).
    std::optional<nlohmann::ordered_json> Find(const nlohmann::json& subset) const;
    size_t Count(const nlohmann::json& subset) const;
    void Clear() { calls_.clear(); }

private:
    std::vector<nlohmann::ordered_json> calls_;
};

}  // namespace quill
