/*
 * Answers a list of named questions from a JSON object read at start-up. Load only requires an
 * object, so a value may be of any JSON type and is copied into the answer unchanged.
 */
#include "TuneTable.h"

#include "JsonFile.h"
#include "ServerError.h"

namespace quill::apiserver {

TuneTable TuneTable::Load(const std::filesystem::path& file) {
    TuneTable t;
    t.values_ = JsonFile::Read(file);
    if (!t.values_.is_object())
        throw ServerError(file.string() + ": must be an object of question name -> value");
    return t;
}

std::string TuneTable::Answer(const std::string& body) const {
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw ServerError("tune questions: not a JSON object");
    auto q = j.find("questions");
    if (q == j.end() || !q->is_array())
        throw ServerError("tune questions: field 'questions' must be a list");
    nlohmann::ordered_json answers = nlohmann::ordered_json::array();
    // One malformed question fails the whole body; no partial answer is returned.
    for (size_t i = 0; i < q->size(); ++i) {
        const nlohmann::json& question = (*q)[i];
        const std::string where = "tune questions: questions[" + std::to_string(i) + "]";
        if (!question.is_object() || !question.contains("name") || !question["name"].is_string())
            throw ServerError(where + ".name must be a text");
        const std::string name = question["name"];
        nlohmann::ordered_json a;
        a["name"] = name;
        // For the question {"name": "speed", "current_value": 3}, a table with "speed": 5 answers
        // 5, and a table without it answers 3. If the question has no current_value either, the
        // answer is null.
        if (auto v = values_.find(name); v != values_.end())
            a["value"] = *v;
        else
            a["value"] = question.value("current_value", nlohmann::json());
        answers.push_back(std::move(a));
    }
    nlohmann::ordered_json out;
    out["answers"] = std::move(answers);
    return out.dump();
}

}  // namespace quill::apiserver
