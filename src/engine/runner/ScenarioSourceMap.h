#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// nlohmann keeps no positions, so a light scan of the (already valid) text finds where the
// top-level keys and the steps start, for line numbers in messages. Lines are 1-based; 0 means
// unknown.
class ScenarioSourceMap {
public:
    // `text` must outlive the map.
    static ScenarioSourceMap Scan(std::string_view text);

    int LineAt(size_t offset) const;
    int TopKeyLine(std::string_view key) const;
    int StepLine(size_t index) const;

private:
    friend class ScenarioSourceScanner;
    std::string_view text_;
    std::map<std::string, size_t, std::less<>> topKeys_;
    std::vector<size_t> steps_;
    std::vector<size_t> lineStarts_;  // offset of each line's first byte, ascending
};

}  // namespace quill
