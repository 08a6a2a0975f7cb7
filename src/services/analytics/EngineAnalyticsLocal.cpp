/*
 * Checks a custom event and appends it to the journal; both checks throw before anything is
 * written.
 */
#include "services/analytics/EngineAnalyticsLocal.h"

#include <stdexcept>

#include "services/journal/Journal.h"

namespace quill {

void EngineAnalyticsLocal::CustomEvent(const std::string& eventName,
                                       const nlohmann::ordered_json& parameters) {
    if (eventName.empty()) throw std::invalid_argument("custom event without a name");
    // An empty object passes, but a default-made JSON value is null and is refused, as is an
    // array.
    if (!parameters.is_object())
        throw std::invalid_argument("custom event " + eventName + ": parameters must be an object");
    Journal::Append({{"service", "analytics"},
                     {"call", "customEvent"},
                     {"eventName", eventName},
                     {"parameters", parameters}});
}

}  // namespace quill
