#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quill {

class Answer;

// One question to the tune service: which of its alternatives the publisher wants for a named
// setting. The alternatives are a list of values or an integer range [start, start + length).
class Question {
public:
    using Json = nlohmann::ordered_json;
    using AnswerCallback = std::function<void(const Answer&)>;

    struct Range {
        int start = 0;
        int length = 0;
    };

    // A list question. An empty name logs "VornixTune : Cannot create Question with null
    // name", an empty list "VornixTune : Cannot create Question with null alternatives"; such a
    // question is not valid and is never sent.
    Question(std::string name, std::vector<Json> alternatives, Json defaultValue,
             AnswerCallback callback);
    // A range question; a length below 1 counts as no alternatives.
    Question(std::string name, Range alternatives, Json defaultValue, AnswerCallback callback);

    std::string Name;
    std::vector<Json> ListAlternatives;
    std::optional<Range> RangeAlternatives;
    Json DefaultValue;
    AnswerCallback Callback;

    bool valid() const { return valid_; }
    // {"name", "type": "list", "answers": [...], "current_value"} or {"name", "type": "range",
    // "answers": {"range": [start, start + length]}, "current_value"}.
    Json ToJson() const;
    // Whether `value` (a remote value: double, bool or text) is one of the alternatives.
    bool Accepts(const Json& value) const;

private:
    void Check();
    bool valid_ = true;
};

}  // namespace quill
