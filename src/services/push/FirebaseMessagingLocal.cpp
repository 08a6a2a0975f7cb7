/*
 * Journals a token request at once and answers it through ServiceQueue after the delay, with a
 * token derived from the device id.
 */
#include "services/push/FirebaseMessagingLocal.h"

#include "engine/core/Application.h"
#include "engine/net/Digest.h"
#include "services/core/ServiceQueue.h"
#include "services/journal/Journal.h"
#include "services/push/FirebaseMessagingCalls.h"

namespace quill {

FirebaseMessagingLocal::~FirebaseMessagingLocal() {
    ServiceQueue::Cancel(this);
}

// Hashing gives the same token for the same device id without showing the id itself.
std::string FirebaseMessagingLocal::DeviceToken() {
    return "local:" +
           Digest::Hex(Digest::Sha256("fcm token " + Application::deviceUniqueIdentifier()));
}

ServiceTask<std::string> FirebaseMessagingLocal::GetTokenAsync() {
    Journal::Append(FirebaseMessagingCalls::GetToken());
    auto task = ServiceTask<std::string>::Pending("Firebase Messaging token");
    // The token is worked out when the post runs, not when it is requested.
    ServiceQueue::Post(
        this, "Firebase Messaging token", [task] { task.Complete(DeviceToken()); },
        tokenDelaySeconds);
    return task;
}

}  // namespace quill
