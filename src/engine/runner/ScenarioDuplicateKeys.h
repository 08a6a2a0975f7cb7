#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quill {

// nlohmann keeps the last of two equal keys; in "set" or "expect" that would silently drop a
// check, so the parse callback records the first duplicate.
class ScenarioDuplicateKeys {
public:
    // Fed from nlohmann's parse callback; always keeps the value.
    bool OnEvent(nlohmann::ordered_json::parse_event_t event, const nlohmann::ordered_json& parsed);

    bool found() const { return found_; }
    // "step 4: duplicate key \"pref.A\" in \"expect\"" or "duplicate key \"A\" in \"prefs\"".
    const std::string& message() const { return message_; }
    // Where to look up the line: the step's index, else the top-level key it is under.
    std::optional<size_t> stepIndex() const { return stepIndex_; }
    const std::string& topKey() const { return topKey_; }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;  // objects: the key being read
        size_t count;     // arrays: elements seen so far
    };

    void CountElement();
    void Record();

    std::vector<Frame> frames_;
    bool found_ = false;
    std::string message_;
    std::optional<size_t> stepIndex_;
    std::string topKey_;
};

}  // namespace quill
