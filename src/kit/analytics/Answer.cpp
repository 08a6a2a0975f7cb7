/*
 * Turns one element of the tune service's reply into a name and a value, letting the question
 * decide whether the offered value counts. The early returns leave Value null, so hasValue() is
 * false, and no event is sent.
 */
#include "kit/analytics/Answer.h"

#include "engine/core/Debug.h"
#include "kit/analytics/Question.h"
#include "kit/analytics/RemoteConfigHelpers.h"
#include "kit/analytics/VornixAnalytics.h"

namespace quill {

Answer::Answer(std::string name, Json value) : Name(std::move(name)), Value(std::move(value)) {}

Answer::Answer(const std::string& json, const Question& question) {
    Debug::Log("Answer : " + json);
    const Json element = Json::parse(json, nullptr, false);
    if (!element.is_object()) return;
    if (auto name = element.find("name"); name != element.end() && name->is_string())
        Name = name->get<std::string>();
    if (Name != question.Name) return;
    auto value = element.find("value");
    // A missing member becomes null and still goes through Accepts, like a value that was sent.
    const Json given = value == element.end() ? Json() : RemoteConfigHelpers::ToValue(*value);
    Value = question.Accepts(given) ? given : RemoteConfigHelpers::ToValue(question.DefaultValue);
    VornixAnalytics::NewDesignEvent("VornixTune",
                                    Name + ":" + RemoteConfigHelpers::ValueText(Value));
}

}  // namespace quill
