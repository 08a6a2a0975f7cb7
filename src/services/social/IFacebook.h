#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/social/FacebookResult.h"

namespace quill {

// The Facebook client as the kit uses it: start-up, app activation, the share and app-request
// dialogs, login with read permissions and Graph requests. Reached through
// Services::Facebook(). Every answer comes on the main thread in a later frame, never inside
// the call; calls that need a started service answer an error before start-up.
class IFacebook {
public:
    virtual ~IFacebook() = default;

    virtual bool IsInitialized() const = 0;
    // `onInitComplete` runs once the service has answered (IsInitialized tells how);
    // `onHideUnity` when the service covers or uncovers the game (false: hidden).
    virtual void Init(const std::string& appId, const std::string& locale,
                      std::function<void()> onInitComplete,
                      std::function<void(bool isGameShown)> onHideUnity) = 0;
    virtual void ActivateApp() = 0;

    // `photoUrl` empty: no picture.
    virtual void ShareLink(const std::string& contentUrl, const std::string& title,
                           const std::string& description, const std::string& photoUrl,
                           FacebookCallback callback) = 0;
    // `filters` empty: every friend may be picked.
    virtual void AppRequest(const std::string& message, const std::vector<std::string>& filters,
                            FacebookCallback callback) = 0;

    virtual bool IsLoggedIn() const = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          FacebookCallback callback) = 0;
    // `method` "GET" or "POST".
    virtual void API(const std::string& query, const std::string& method,
                     const std::map<std::string, std::string>& form, FacebookCallback callback) = 0;
};

}  // namespace quill
