#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "services/core/ServiceTask.h"
#include "services/firebase/DependencyStatus.h"
#include "services/firebase/FirebaseParameter.h"

namespace quill {

// The Firebase client as the publisher kit uses it: the asynchronous dependency check, then
// Analytics (collection switch, events with parameters, user properties). Reached through
// Services::Firebase(). The push-token request is IFirebaseMessaging (services/push).
class IFirebase {
public:
    virtual ~IFirebase() = default;

    // Completes on the main thread during a later frame; never inside this call.
    virtual ServiceTask<DependencyStatus> CheckAndFixDependenciesAsync() = 0;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name,
                          const std::vector<FirebaseParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;

    void LogEvent(const std::string& name) { LogEvent(name, std::vector<FirebaseParameter>{}); }
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& value) {
        LogEvent(name, {FirebaseParameter(parameterName, value)});
    }
    void LogEvent(const std::string& name, const std::string& parameterName, const char* value) {
        LogEvent(name, {FirebaseParameter(parameterName, value)});
    }
    void LogEvent(const std::string& name, const std::string& parameterName, int64_t value) {
        LogEvent(name, {FirebaseParameter(parameterName, value)});
    }
    void LogEvent(const std::string& name, const std::string& parameterName, int value) {
        LogEvent(name, {FirebaseParameter(parameterName, value)});
    }
    void LogEvent(const std::string& name, const std::string& parameterName, double value) {
        LogEvent(name, {FirebaseParameter(parameterName, value)});
    }
};

}  // namespace quill
