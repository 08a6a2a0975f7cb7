/*
 * Journals analytics requests in place of sending them. One collection flag gates events and user
 * properties, while the dependency check ignores it and is answered through ServiceQueue.
 */
#include "services/firebase/FirebaseLocal.h"

#include "services/core/ServiceQueue.h"
#include "services/firebase/FirebaseCalls.h"
#include "services/journal/Journal.h"

namespace quill {

FirebaseLocal::~FirebaseLocal() {
    ServiceQueue::Cancel(this);
}

ServiceTask<DependencyStatus> FirebaseLocal::CheckAndFixDependenciesAsync() {
    auto task = ServiceTask<DependencyStatus>::Pending("Firebase dependency check");
    // The answer is captured at the request, so changing dependencyAnswer later affects only later
    // checks.
    ServiceQueue::Post(this, "Firebase dependency check",
                       [task, answer = dependencyAnswer] { task.Complete(answer); });
    return task;
}

void FirebaseLocal::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    // The switch itself is journaled in both directions, so the journal shows where a gap in
    // events begins and ends.
    Journal::Append(FirebaseCalls::SetAnalyticsCollectionEnabled(enabled));
}

void FirebaseLocal::LogEvent(const std::string& name,
                             const std::vector<FirebaseParameter>& parameters) {
    if (!collectionEnabled_) return;
    Journal::Append(FirebaseCalls::LogEvent(name, parameters));
}

void FirebaseLocal::SetUserProperty(const std::string& name, const std::string& value) {
    if (!collectionEnabled_) return;
    Journal::Append(FirebaseCalls::SetUserProperty(name, value));
}

}  // namespace quill
