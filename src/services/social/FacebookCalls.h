#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quill {

// The entries the Facebook client journals, built in one place.
class FacebookCalls {
public:
    static constexpr const char* kService = "facebook";

    // The app id is public (every build carries it in its manifest), so it is journaled as is.
    static nlohmann::ordered_json Init(const std::string& appId, const std::string& locale);
    static nlohmann::ordered_json ActivateApp();
    static nlohmann::ordered_json ShareLink(const std::string& link, const std::string& title,
                                            const std::string& description,
                                            const std::string& photo);
    static nlohmann::ordered_json AppRequest(const std::string& message,
                                             const std::vector<std::string>& filters);
    static nlohmann::ordered_json LogIn(const std::vector<std::string>& permissions);
    static nlohmann::ordered_json GraphRequest(const std::string& query, const std::string& method);
};

}  // namespace quill
