/*
 * Records each token request, then either posts its answer to ServiceQueue or holds the task until
 * CompleteTokenRequests.
 */
#include "services/push/FirebaseMessagingDouble.h"

#include <utility>

#include "services/core/ServiceQueue.h"
#include "services/push/FirebaseMessagingCalls.h"

namespace quill {

FirebaseMessagingDouble::~FirebaseMessagingDouble() {
    ServiceQueue::Cancel(this);
}

ServiceTask<std::string> FirebaseMessagingDouble::GetTokenAsync() {
    log.Record(FirebaseMessagingCalls::GetToken());
    auto task = ServiceTask<std::string>::Pending("Firebase Messaging token");
    if (holdTokenRequests) {
        held_.push_back(task);
    } else {
        // The token is copied at the request, so changing it later does not alter an answer
        // already posted.
        ServiceQueue::Post(this, "Firebase Messaging token",
                           [task, answer = token] { task.Complete(answer); });
    }
    return task;
}

void FirebaseMessagingDouble::CompleteTokenRequests(const std::string& answer) {
    // The list is emptied before the first task completes, because a continuation may ask for a
    // token again; that request waits in held_ for the next call.
    for (auto& task : std::exchange(held_, {})) task.Complete(answer);
}

}  // namespace quill
