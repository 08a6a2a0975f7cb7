#pragma once
#include <string>

#include "services/social/IFacebook.h"

namespace quill {

// The Facebook client the game runs with: it sends nothing anywhere, journals what it would
// have sent and answers in the next frame as the service would for a local player.
// - Init succeeds with any non-empty app id (an empty one fails: IsInitialized stays false).
// - Nobody is there to fill in a dialog: shares and app requests answer "cancelled" unless
//   `dialogsPost` is set. A share needs an http(s) address.
// - Login grants the permissions asked for and logs in `userId` (stable per data folder).
// - The Graph API knows "/me" (fields id, name and email, the empty ones left out) and answers
//   an error for anything else, or for "/me" while logged out.
// Calls before start-up are refused: an error result, or an error logged for ActivateApp.
class FacebookLocal : public IFacebook {
public:
    FacebookLocal();
    FacebookLocal(const FacebookLocal&) = delete;
    FacebookLocal& operator=(const FacebookLocal&) = delete;
    ~FacebookLocal() override;

    bool IsInitialized() const override { return initialized_; }
    void Init(const std::string& appId, const std::string& locale,
              std::function<void()> onInitComplete,
              std::function<void(bool isGameShown)> onHideUnity) override;
    void ActivateApp() override;
    void ShareLink(const std::string& contentUrl, const std::string& title,
                   const std::string& description, const std::string& photoUrl,
                   FacebookCallback callback) override;
    void AppRequest(const std::string& message, const std::vector<std::string>& filters,
                    FacebookCallback callback) override;
    bool IsLoggedIn() const override { return loggedIn_; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  FacebookCallback callback) override;
    void API(const std::string& query, const std::string& method,
             const std::map<std::string, std::string>& form, FacebookCallback callback) override;

    bool dialogsPost = false;
    std::string userId;
    std::string userName = "Player";
    std::string userEmail;

    static constexpr const char* kNotInitialized = "Facebook is not initialised";

private:
    void Answer(const char* what, FacebookCallback callback, FacebookResult result);

    bool initialized_ = false;
    bool loggedIn_ = false;
    int posts_ = 0;
};

}  // namespace quill
