#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace quill::apiserver {

// The values the tune endpoint chooses. The file is a JSON object: question name -> value.
class TuneTable {
public:
    TuneTable() = default;
    // Throws ServerError naming the file.
    static TuneTable Load(const std::filesystem::path& file);

    // For a body {"questions": [{"name": ..., "current_value": ...}, ...]} the answer
    // {"answers": [{"name": ..., "value": ...}, ...]} in question order: the table's value, or
    // the question's own current value when the table has none. Throws ServerError naming the
    // field for a body of another shape.
    std::string Answer(const std::string& body) const;

private:
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
};

}  // namespace quill::apiserver
