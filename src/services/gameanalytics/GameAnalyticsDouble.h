#pragma once
#include <nlohmann/json.hpp>

#include "services/core/CallLog.h"
#include "services/gameanalytics/IGameAnalytics.h"

namespace quill {

// Scripted GameAnalytics for unit tests: records every call, in the journal's entry shape, in
// `log` (even before Initialize, so a test sees what the caller did), never journals.
class GameAnalyticsDouble : public IGameAnalytics {
public:
    GameAnalyticsSettings& settings() override { return settings_; }
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void SubscribeMaxImpressions() override;
    bool maxImpressionsSubscribed() const override { return subscribed_; }
    void AdImpression(const GameAnalyticsImpression& impression) override;
    void NewAdEvent(GAAdAction adAction, GAAdType adType, const std::string& adSdkName,
                    const std::string& adPlacement) override;

    // Script: whether Initialize starts the service.
    bool initializeSucceeds = true;
    // Initialize is recorded with this platform's entry (masked), as the local client uses it;
    // without one, with no arguments.
    GAPlatform targetPlatform = GAPlatform::Android;
    CallLog log;

protected:
    void ProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                          const std::optional<std::string>& progression02,
                          std::optional<int> score) override;
    void DesignEvent(const std::string& eventId, std::optional<double> value,
                     const std::optional<nlohmann::json>& customFields, bool mergeFields) override;

private:
    GameAnalyticsSettings settings_;
    bool initialized_ = false;
    bool subscribed_ = false;
};

}  // namespace quill
