/*
 * Test client that turns each request into a call-log entry through the shared builders. Nothing
 * is filtered: start-up and subscription only set flags that the test can read back, and events
 * are recorded whatever those flags say.
 */
#include "services/gameanalytics/GameAnalyticsDouble.h"

#include "services/gameanalytics/GameAnalyticsCalls.h"

namespace quill {

void GameAnalyticsDouble::Initialize() {
    if (const auto* p = settings_.Find(targetPlatform)) {
        log.Record(GameAnalyticsCalls::Initialize(*p));
    } else {
        log.Record({{"service", GameAnalyticsCalls::kService}, {"call", "initialize"}});
    }
    // Only the script decides the outcome: missing settings or empty keys do not prevent a start,
    // and a repeated call with initializeSucceeds false sets the state back to not initialized.
    initialized_ = initializeSucceeds;
}

void GameAnalyticsDouble::SubscribeMaxImpressions() {
    subscribed_ = true;
    log.Record({{"service", GameAnalyticsCalls::kService}, {"call", "subscribeMaxImpressions"}});
}

void GameAnalyticsDouble::AdImpression(const GameAnalyticsImpression& impression) {
    // Recorded without checking subscribed_, whereas the local client ignores impressions until it
    // is subscribed.
    log.Record(GameAnalyticsCalls::Impression(impression));
}

void GameAnalyticsDouble::NewAdEvent(GAAdAction adAction, GAAdType adType,
                                     const std::string& adSdkName, const std::string& adPlacement) {
    log.Record(GameAnalyticsCalls::Ad(adAction, adType, adSdkName, adPlacement));
}

void GameAnalyticsDouble::ProgressionEvent(GAProgressionStatus status,
                                           const std::string& progression01,
                                           const std::optional<std::string>& progression02,
                                           std::optional<int> score) {
    log.Record(GameAnalyticsCalls::Progression(status, progression01, progression02, score));
}

void GameAnalyticsDouble::DesignEvent(const std::string& eventId, std::optional<double> value,
                                      const std::optional<nlohmann::json>& customFields,
                                      bool mergeFields) {
    log.Record(GameAnalyticsCalls::Design(eventId, value, customFields, mergeFields));
}

}  // namespace quill
