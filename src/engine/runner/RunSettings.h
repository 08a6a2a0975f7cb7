#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace quill {

// Settings overridden for this run (a scenario's "settings"), one JSON value per key. The
// runner only stores them; whoever owns a setting reads its override here when it starts up
// (the scenario's values are in place before the first scene wakes).
class RunSettings {
public:
    static void Set(const std::string& key, nlohmann::json value);
    // nullptr when the run does not override the key.
    static const nlohmann::json* Find(const std::string& key);
    // The override, or `fallback` when there is none.
    static nlohmann::json Get(const std::string& key, nlohmann::json fallback = nullptr);
    static bool Has(const std::string& key) { return Find(key) != nullptr; }
    static const std::map<std::string, nlohmann::json>& All();
    static void Clear();
};

}  // namespace quill
