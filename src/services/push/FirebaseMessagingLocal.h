#pragma once
#include <string>

#include "services/push/IFirebaseMessaging.h"

namespace quill {

// The messaging client the game runs with: a token request is journaled (it is what registers
// the device) and answered `tokenDelaySeconds` of unscaled time later with this data folder's
// token, the same on every run.
class FirebaseMessagingLocal : public IFirebaseMessaging {
public:
    FirebaseMessagingLocal() = default;
    FirebaseMessagingLocal(const FirebaseMessagingLocal&) = delete;
    FirebaseMessagingLocal& operator=(const FirebaseMessagingLocal&) = delete;
    ~FirebaseMessagingLocal() override;

    ServiceTask<std::string> GetTokenAsync() override;

    double tokenDelaySeconds = 0.5;

    // This data folder's token: "local:" and 64 lower-case hex digits made from the device id.
    static std::string DeviceToken();
};

}  // namespace quill
