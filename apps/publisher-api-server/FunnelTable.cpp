/*
 * Loads an ordered list of rules and answers an event with the first one that fits. Load checks
 * every row up front, so Answer can join the stored texts without further checks.
 */
#include "FunnelTable.h"

#include "JsonFile.h"
#include "ServerError.h"

namespace quill::apiserver {

FunnelTable FunnelTable::Load(const std::filesystem::path& file) {
    const nlohmann::ordered_json j = JsonFile::Read(file);
    if (!j.is_array()) throw ServerError(file.string() + ": must be a list of rows");
    FunnelTable t;
    for (size_t i = 0; i < j.size(); ++i) {
        const nlohmann::ordered_json& row = j[i];
        const std::string where = file.string() + ": row " + std::to_string(i);
        if (!row.is_object()) throw ServerError(where + ": not an object");
        // Shared check for the row's fields. A colon is allowed only in the fields used for
        // matching, because those never become part of the answer.
        const auto text = [&](const char* field, bool colonAllowed) {
            auto it = row.find(field);
            if (it == row.end() || !it->is_string() || it->get<std::string>().empty())
                throw ServerError(where + ": field '" + field + "' must be a non-empty text");
            std::string s = it->get<std::string>();
            // The kit splits the answer at every ":" and keeps the first two pieces.
            if (!colonAllowed && s.find(':') != std::string::npos)
                throw ServerError(where + ": field '" + field + "' may not hold ':'");
            return s;
        };
        Row r;
        r.evt = text("evt", true);
        // A row without "match" leaves the optional empty and so fits every value.
        if (row.contains("match")) r.match = text("match", true);
        r.name = text("name", false);
        r.value = text("value", false);
        // Unknown keys are refused so that a misspelt "match" cannot silently turn a row into one
        // that fits every value.
        for (const auto& [key, v] : row.items())
            if (key != "evt" && key != "match" && key != "name" && key != "value")
                throw ServerError(where + ": unknown field '" + key + "'");
        t.rows_.push_back(std::move(r));
    }
    return t;
}

std::string FunnelTable::Answer(const std::string& evt, const std::string& value) const {
    // File order decides: a "*" row without "match" hides all rows after it, so specific rows
    // belong first.
    for (const Row& r : rows_) {
        if (r.evt != "*" && r.evt != evt) continue;
        if (r.match && *r.match != value) continue;
        return r.name + ":" + r.value;
    }
    return "";
}

}  // namespace quill::apiserver
