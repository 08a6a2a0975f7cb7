#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// nlohmann keeps the last of two equal keys; in "set" or "expect" that would silently drop a
// check, so a pass over the text records the first duplicate.
class ScenarioDuplicateKeys {
public:
    // One event-only pass over `text`, which must be valid JSON (parse it first). Not through
    // the parse callback: nlohmann's callback parser searches the enclosing list at the end of
    // every object, which makes a long "steps" list take quadratic time.
    void Scan(std::string_view text);

    // One parse event; always keeps the value.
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
