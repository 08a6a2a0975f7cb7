#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace quill {

// Whether a value read from the running game matches what a scenario expects. Numbers match
// within 1e-4 whatever their JSON kind (an int field may be read back as a float), bools and
// texts exactly, null only null; lists (vectors too) element by element, objects member by
// member with the same members. On a mismatch `why` gets "expected X, got Y", with the first
// differing place inside a list or object.
bool ScenarioValuesEqual(const nlohmann::json& expected, const nlohmann::json& actual,
                         std::string* why = nullptr);

// Whether `entry` (a journal entry) has every member of `expected`, each equal as above; other
// members of the entry are ignored.
bool JsonContainsAll(const nlohmann::json& entry, const nlohmann::json& expected,
                     std::string* why = nullptr);

}  // namespace quill
