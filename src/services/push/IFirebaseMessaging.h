#pragma once
#include <string>

#include "services/core/ServiceTask.h"

namespace quill {

// Firebase Cloud Messaging as the kit uses it: the device's registration token. Asking for it
// registers the device for push messages. Reached through Services::Messaging().
class IFirebaseMessaging {
public:
    virtual ~IFirebaseMessaging() = default;

    // Completes on the main thread during a later frame, never inside this call.
    virtual ServiceTask<std::string> GetTokenAsync() = 0;
};

}  // namespace quill
