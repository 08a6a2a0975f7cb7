/*
 * Finds the byte offsets of a scenario's top-level keys and steps, and turns offsets into line
 * numbers. Scan lets the scanner fill the key and step offsets, then records where each line
 * begins; the lookups afterwards only read these tables.
 */
#include "engine/runner/ScenarioSourceMap.h"

#include <algorithm>
#include <cstring>

namespace quill {

// Walks the top-level object only, skipping values whole; on valid JSON it cannot go wrong, and
// on anything else it stops rather than loops.
class ScenarioSourceScanner {
public:
    explicit ScenarioSourceScanner(std::string_view text) : t_(text) {}

    void Scan(ScenarioSourceMap& map) {
        // A UTF-8 byte order mark would hide the opening brace. Offsets still count from the start
        // of the text, mark included.
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;
        Space();
        if (!Is('{')) return;
        ++i_;
        // The comma operator skips blanks first, then tests for a key's quote, so the loop ends at
        // the closing brace or at the end of the text.
        while (Space(), Is('"')) {
            size_t at = i_;
            std::string key(String());
            Space();
            if (Is(':')) ++i_;
            Space();
            // emplace keeps the first offset when a key repeats. Keys are the raw bytes between
            // the quotes, with escapes left undecoded.
            map.topKeys_.emplace(key, at);
            if (key == "steps" && Is('[')) {
                ++i_;
                while (Space(), i_ < t_.size() && !Is(']')) {
                    map.steps_.push_back(i_);
                    size_t before = i_;
                    Value();
                    if (i_ == before) break;  // cannot happen on valid JSON; never spin
                    Space();
                    if (Is(',')) ++i_;
                }
                if (Is(']')) ++i_;
            } else {
                Value();
            }
            Space();
            if (Is(',')) ++i_;
        }
    }

private:
    bool Is(char c) const { return i_ < t_.size() && t_[i_] == c; }
    // strchr also finds the string's own terminator, so a NUL byte in the text has to be ruled out
    // separately.
    void Space() {
        while (i_ < t_.size() && std::strchr(" \t\r\n", t_[i_]) && t_[i_] != '\0') ++i_;
    }
    // Leaves `i_` past the closing quote. A backslash skips two bytes, so an escaped quote doesn't
    // end the string; in cut-off text that can step past the end, hence the min.
    std::string_view String() {
        if (!Is('"')) return {};
        size_t start = ++i_;
        while (i_ < t_.size() && t_[i_] != '"') i_ += t_[i_] == '\\' ? 2 : 1;
        std::string_view s = t_.substr(start, std::min(i_, t_.size()) - start);
        ++i_;
        return s;
    }
    void Value() {
        if (Is('"')) {
            String();
        } else if (Is('{') || Is('[')) {
            // Braces and brackets share one depth, and strings are skipped whole, so the brace
            // inside {"a": "}"} doesn't end the object early.
            int depth = 0;
            while (i_ < t_.size()) {
                char c = t_[i_];
                if (c == '"') {
                    String();
                    continue;
                }
                ++i_;
                if (c == '{' || c == '[') ++depth;
                if ((c == '}' || c == ']') && --depth == 0) return;
            }
        } else {
            while (i_ < t_.size() && !std::strchr(",}] \t\r\n", t_[i_])) ++i_;
        }
    }

    std::string_view t_;
    size_t i_ = 0;
};

ScenarioSourceMap ScenarioSourceMap::Scan(std::string_view text) {
    ScenarioSourceMap map;
    map.text_ = text;
    ScenarioSourceScanner(text).Scan(map);
    // One pass for every line, so looking up each step's line stays cheap on long files.
    map.lineStarts_.push_back(0);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') map.lineStarts_.push_back(i + 1);
    return map;
}

int ScenarioSourceMap::LineAt(size_t offset) const {
    offset = std::min(offset, text_.size());
    // The number of lines starting at or before the offset.
    auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return static_cast<int>(after - lineStarts_.begin());
}

int ScenarioSourceMap::TopKeyLine(std::string_view key) const {
    auto it = topKeys_.find(key);
    return it == topKeys_.end() ? 0 : LineAt(it->second);
}

// `index` is 0-based, while a step's `number` is 1-based.
int ScenarioSourceMap::StepLine(size_t index) const {
    return index < steps_.size() ? LineAt(steps_[index]) : 0;
}

}  // namespace quill
