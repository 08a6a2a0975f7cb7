#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace quill {

class Question;

// The tune service's answer to one question.
class Answer {
public:
    using Json = nlohmann::ordered_json;

    // From one element of the service's "answers" (its JSON text): logs "Answer : " + the text.
    // An element naming another question keeps that name and has no value. Otherwise the value
    // (a remote value) is kept when it is one of the question's alternatives, else replaced by
    // the default, and the design event "VornixTune" is sent with name + ":" + value. Text that
    // is not a JSON object gives an answer without a name or value.
    Answer(const std::string& json, const Question& question);
    // The question's name and default (the request failed).
    Answer(std::string name, Json value);

    std::string Name;
    Json Value;  // null: no value

    bool hasValue() const { return !Value.is_null(); }
};

}  // namespace quill
