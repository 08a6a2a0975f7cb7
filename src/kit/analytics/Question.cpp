/*
 * Holds a question, writes it as request JSON and tests values against its alternatives. Both
 * constructors end in Check, which settles validity once; later changes to the public fields do
 * not update it. A stored range takes precedence over the list in ToJson and Accepts.
 */
#include "kit/analytics/Question.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "kit/analytics/RemoteConfigHelpers.h"

namespace quill {

Question::Question(std::string name, std::vector<Json> alternatives, Json defaultValue,
                   AnswerCallback cb)
    : Name(std::move(name)),
      ListAlternatives(std::move(alternatives)),
      DefaultValue(std::move(defaultValue)),
      Callback(std::move(cb)) {
    Check();
}

Question::Question(std::string name, Range alternatives, Json defaultValue, AnswerCallback cb)
    : Name(std::move(name)), DefaultValue(std::move(defaultValue)), Callback(std::move(cb)) {
    // A range without elements is not stored, so Check finds no alternatives and marks the
    // question invalid.
    if (alternatives.length > 0) RangeAlternatives = alternatives;
    Check();
}

void Question::Check() {
    if (Name.empty()) {
        Debug::LogError("VornixTune : Cannot create Question with null name");
        valid_ = false;
        return;
    }
    if (ListAlternatives.empty() && !RangeAlternatives) {
        Debug::LogError("VornixTune : Cannot create Question with null alternatives");
        valid_ = false;
    }
}

Question::Json Question::ToJson() const {
    Json j = Json::object();
    j["name"] = Name;
    if (RangeAlternatives) {
        j["type"] = "range";
        Json answers = Json::object();
        answers["range"] = Json::array(
            {RangeAlternatives->start, RangeAlternatives->start + RangeAlternatives->length});
        j["answers"] = std::move(answers);
    } else {
        j["type"] = "list";
        j["answers"] = Json(ListAlternatives);
    }
    j["current_value"] = DefaultValue;
    return j;
}

bool Question::Accepts(const Json& value) const {
    if (RangeAlternatives) {
        if (!value.is_number()) return false;
        const double x = value.get<double>();
        // The end is exclusive: start 1 and length 3 accept 1 but not 4. The sum is made in
        // double, so it cannot overflow int.
        return std::isfinite(x) && RangeAlternatives->start <= x &&
               x < double(RangeAlternatives->start) + RangeAlternatives->length;
    }
    // Alternatives get the same conversion as remote values, so an object alternative matches its
    // compact text.
    for (const Json& alternative : ListAlternatives)
        if (RemoteConfigHelpers::ToValue(alternative) == value) return true;
    return false;
}

}  // namespace quill
