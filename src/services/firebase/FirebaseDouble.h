#pragma once
#include <vector>

#include "services/core/CallLog.h"
#include "services/firebase/IFirebase.h"

namespace quill {

// Scripted Firebase for unit tests: records every call in `log` (the dependency check as
// {"call":"checkAndFixDependencies"}), never journals. The check answers `dependencyAnswer` in
// the next frame, or, with `holdDependencyChecks`, only when the test calls
// CompleteDependencyChecks.
class FirebaseDouble : public IFirebase {
public:
    FirebaseDouble() = default;
    FirebaseDouble(const FirebaseDouble&) = delete;
    FirebaseDouble& operator=(const FirebaseDouble&) = delete;
    ~FirebaseDouble() override;

    ServiceTask<DependencyStatus> CheckAndFixDependenciesAsync() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    using IFirebase::LogEvent;
    void LogEvent(const std::string& name,
                  const std::vector<FirebaseParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    // Completes every held check now, with `status` (continuations run inside this call).
    void CompleteDependencyChecks(DependencyStatus status);
    size_t heldDependencyChecks() const { return held_.size(); }

    DependencyStatus dependencyAnswer = DependencyStatus::Available;
    bool holdDependencyChecks = false;
    CallLog log;
    // The parameters of every LogEvent call exactly as given (order and kinds).
    std::vector<std::vector<FirebaseParameter>> parameters;

private:
    std::vector<ServiceTask<DependencyStatus>> held_;
};

}  // namespace quill
