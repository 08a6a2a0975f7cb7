/*
 * Builds the JSON entries for Firebase analytics calls, with the service and call names first and
 * the arguments after them.
 */
#include "services/firebase/FirebaseCalls.h"

namespace quill {

nlohmann::ordered_json FirebaseCalls::LogEvent(const std::string& name,
                                               const std::vector<FirebaseParameter>& parameters) {
    nlohmann::ordered_json e = {{"service", kService}, {"call", "logEvent"}, {"name", name}};
    // Without parameters the entry has no "parameters" key at all, rather than an empty object.
    if (parameters.empty()) return e;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Visiting stores the held value under its own type, so a number stays a number. A repeated
    // name overwrites the earlier value.
    for (const FirebaseParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    e["parameters"] = std::move(params);
    return e;
}

nlohmann::ordered_json FirebaseCalls::SetUserProperty(const std::string& name,
                                                      const std::string& value) {
    return {{"service", kService}, {"call", "setUserProperty"}, {"name", name}, {"value", value}};
}

nlohmann::ordered_json FirebaseCalls::SetAnalyticsCollectionEnabled(bool enabled) {
    return {{"service", kService}, {"call", "setAnalyticsCollectionEnabled"}, {"enabled", enabled}};
}

}  // namespace quill
