#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quill::apiserver {

// Which funnel pair the tracking endpoint answers to an event. The file is a JSON list of rows
// {"evt": name or "*", "match": optional exact value, "name": ..., "value": ...}; the first row
// that fits the posted metric gives the answer "name:value".
class FunnelTable {
public:
    // Throws ServerError naming the file, row and field.
    static FunnelTable Load(const std::filesystem::path& file);

    // "name:value", or "" when no row fits (the kit then stores nothing).
    std::string Answer(const std::string& evt, const std::string& value) const;
    size_t size() const { return rows_.size(); }

private:
    struct Row {
        std::string evt;
        std::optional<std::string> match;
        std::string name, value;
    };
    std::vector<Row> rows_;
};

}  // namespace quill::apiserver
