#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/runner/Scenario.h"

namespace quill {

// Reads and checks a scenario file without running it. Everything a run would trip over later
// fails here instead: bad JSON, duplicate or unknown keys, unknown verbs, a step with two verbs,
// missing fields, wrong types or ranges, malformed addresses. Throws ScenarioError, whose message
// starts with "<file>:<line>: step N (verb): " where those are known.
class ScenarioParser {
public:
    static Scenario ParseFile(const std::filesystem::path& file);
    // `file` names the source in messages.
    static Scenario ParseText(std::string_view text, const std::string& file);
};

}  // namespace quill
