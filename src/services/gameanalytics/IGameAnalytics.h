#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "services/gameanalytics/GameAnalyticsImpression.h"
#include "services/gameanalytics/GameAnalyticsSettings.h"
#include "services/gameanalytics/GameAnalyticsTypes.h"

namespace quill {

// The GameAnalytics client as the publisher kit uses it: a settings object with the keys per
// platform, start-up, the mediation service's impression subscription, and progression, design
// and ad events. Reached through Services::GameAnalytics().
class IGameAnalytics {
public:
    virtual ~IGameAnalytics() = default;

    virtual GameAnalyticsSettings& settings() = 0;
    // Starts the service with the settings' entry for the platform it runs on.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    // From now on the mediation service's paid impressions reach this service.
    virtual void SubscribeMaxImpressions() = 0;
    virtual bool maxImpressionsSubscribed() const = 0;
    // The mediation side of that subscription: one paid impression.
    virtual void AdImpression(const GameAnalyticsImpression& impression) = 0;

    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) {
        ProgressionEvent(status, progression01, std::nullopt, std::nullopt);
    }
    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                             const std::string& progression02) {
        ProgressionEvent(status, progression01, progression02, std::nullopt);
    }
    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                             int score) {
        ProgressionEvent(status, progression01, std::nullopt, score);
    }
    void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                             const std::string& progression02, int score) {
        ProgressionEvent(status, progression01, progression02, score);
    }

    void NewDesignEvent(const std::string& eventId) {
        DesignEvent(eventId, std::nullopt, std::nullopt, false);
    }
    void NewDesignEvent(const std::string& eventId, double value) {
        DesignEvent(eventId, value, std::nullopt, false);
    }
    // `customFields` is an object of texts and numbers.
    void NewDesignEvent(const std::string& eventId, double value,
                        const nlohmann::json& customFields, bool mergeFields) {
        DesignEvent(eventId, value, customFields, mergeFields);
    }

    virtual void NewAdEvent(GAAdAction adAction, GAAdType adType, const std::string& adSdkName,
                            const std::string& adPlacement) = 0;

protected:
    virtual void ProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                  const std::optional<std::string>& progression02,
                                  std::optional<int> score) = 0;
    virtual void DesignEvent(const std::string& eventId, std::optional<double> value,
                             const std::optional<nlohmann::json>& customFields,
                             bool mergeFields) = 0;
};

}  // namespace quill
