#pragma once
#include <string>
#include <vector>

#include "services/core/CallLog.h"
#include "services/push/IFirebaseMessaging.h"

namespace quill {

// Scripted messaging for unit tests: records every request in `log`, never journals, and
// answers `token` in the next frame, or, with `holdTokenRequests`, only when the test calls
// CompleteTokenRequests.
class FirebaseMessagingDouble : public IFirebaseMessaging {
public:
    FirebaseMessagingDouble() = default;
    FirebaseMessagingDouble(const FirebaseMessagingDouble&) = delete;
    FirebaseMessagingDouble& operator=(const FirebaseMessagingDouble&) = delete;
    ~FirebaseMessagingDouble() override;

    ServiceTask<std::string> GetTokenAsync() override;

    // Completes every held request now (continuations run inside this call).
    void CompleteTokenRequests(const std::string& answer);
    size_t heldTokenRequests() const { return held_.size(); }

    std::string token = "token-from-double";
    bool holdTokenRequests = false;
    CallLog log;

private:
    std::vector<ServiceTask<std::string>> held_;
};

}  // namespace quill
