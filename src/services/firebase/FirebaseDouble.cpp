/*
 * Test client that writes each request to a call log and answers the dependency check from a
 * script. A check is either posted through ServiceQueue or parked in held_ until the test
 * completes it.
 */
#include "services/firebase/FirebaseDouble.h"

#include <utility>

#include "services/core/ServiceQueue.h"
#include "services/firebase/FirebaseCalls.h"

namespace quill {

FirebaseDouble::~FirebaseDouble() {
    // Posted callbacks are registered under this object, so they are cancelled with it.
    ServiceQueue::Cancel(this);
}

ServiceTask<DependencyStatus> FirebaseDouble::CheckAndFixDependenciesAsync() {
    log.Record({{"service", FirebaseCalls::kService}, {"call", "checkAndFixDependencies"}});
    auto task = ServiceTask<DependencyStatus>::Pending("Firebase dependency check");
    if (holdDependencyChecks) {
        held_.push_back(task);
    } else {
        ServiceQueue::Post(this, "Firebase dependency check",
                           [task, answer = dependencyAnswer] { task.Complete(answer); });
    }
    return task;
}

void FirebaseDouble::CompleteDependencyChecks(DependencyStatus status) {
    // Emptying held_ before completing anything matters: a continuation may request another check,
    // which then waits for the next call instead of changing the list being looped over.
    for (auto& task : std::exchange(held_, {})) task.Complete(status);
}

void FirebaseDouble::SetAnalyticsCollectionEnabled(bool enabled) {
    log.Record(FirebaseCalls::SetAnalyticsCollectionEnabled(enabled));
}

void FirebaseDouble::LogEvent(const std::string& name,
                              const std::vector<FirebaseParameter>& params) {
    log.Record(FirebaseCalls::LogEvent(name, params));
    parameters.push_back(params);
}

void FirebaseDouble::SetUserProperty(const std::string& name, const std::string& value) {
    log.Record(FirebaseCalls::SetUserProperty(name, value));
}

}  // namespace quill
