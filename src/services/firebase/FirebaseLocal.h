#pragma once
#include "services/firebase/IFirebase.h"

namespace quill {

// The Firebase client the game runs with: it sends nothing anywhere and journals the Analytics
// calls it would have sent. The dependency check answers `dependencyAnswer` (Available unless
// a test or tool says otherwise) in the next frame. Events logged while collection is off
// never leave the device, so they are not journaled.
class FirebaseLocal : public IFirebase {
public:
    FirebaseLocal() = default;
    FirebaseLocal(const FirebaseLocal&) = delete;
    FirebaseLocal& operator=(const FirebaseLocal&) = delete;
    ~FirebaseLocal() override;

    ServiceTask<DependencyStatus> CheckAndFixDependenciesAsync() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    using IFirebase::LogEvent;
    void LogEvent(const std::string& name,
                  const std::vector<FirebaseParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    DependencyStatus dependencyAnswer = DependencyStatus::Available;
    bool collectionEnabled() const { return collectionEnabled_; }

private:
    bool collectionEnabled_ = true;
};

}  // namespace quill
