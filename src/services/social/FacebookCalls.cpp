/*
 * Builds the JSON entries for the Facebook client's journal, each starting with the service and
 * the call. The ordered type keeps insertion order, so the order of the pairs here is the order in
 * the dumped text. Nothing is written here; the caller appends the entry.
 */
#include "services/social/FacebookCalls.h"

namespace quill {

nlohmann::ordered_json FacebookCalls::Init(const std::string& appId, const std::string& locale) {
    return {{"service", kService}, {"call", "init"}, {"appId", appId}, {"locale", locale}};
}

nlohmann::ordered_json FacebookCalls::ActivateApp() {
    return {{"service", kService}, {"call", "activateApp"}};
}

nlohmann::ordered_json FacebookCalls::ShareLink(const std::string& link, const std::string& title,
                                                const std::string& description,
                                                const std::string& photo) {
    // A list whose elements are all pairs starting with a string becomes an object, not an array.
    nlohmann::ordered_json e = {{"service", kService},
                                {"call", "shareLink"},
                                {"link", link},
                                {"title", title},
                                {"description", description}};
    // The key is left out when there is no picture, not written as an empty string.
    if (!photo.empty()) e["photo"] = photo;
    return e;
}

nlohmann::ordered_json FacebookCalls::AppRequest(const std::string& message,
                                                 const std::vector<std::string>& filters) {
    // An empty filter list stays in the entry as [].
    return {
        {"service", kService}, {"call", "appRequest"}, {"message", message}, {"filters", filters}};
}

nlohmann::ordered_json FacebookCalls::LogIn(const std::vector<std::string>& permissions) {
    return {{"service", kService}, {"call", "logIn"}, {"permissions", permissions}};
}

nlohmann::ordered_json FacebookCalls::GraphRequest(const std::string& query,
                                                   const std::string& method) {
    return {{"service", kService}, {"call", "graphRequest"}, {"query", query}, {"method", method}};
}

}  // namespace quill
