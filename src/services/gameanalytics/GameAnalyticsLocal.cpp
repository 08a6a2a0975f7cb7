/*
 * Journals GameAnalytics requests once start-up has succeeded. Initialize checks the settings and
 * opens the gate; after that, events are built as JSON entries and pass through Send, which either
 * drops them or logs and journals them. Impressions have to pass the subscription check first.
 */
#include "services/gameanalytics/GameAnalyticsLocal.h"

#include "engine/core/Debug.h"
#include "services/gameanalytics/GameAnalyticsCalls.h"
#include "services/journal/Journal.h"

namespace quill {

void GameAnalyticsLocal::Initialize() {
    if (initialized_) {
        Debug::LogWarning("GameAnalytics: already initialised; Initialize ignored");
        return;
    }
    const GameAnalyticsSettings::Platform* p = settings_.Find(targetPlatform);
    // Find returns the first entry for the platform, so a later duplicate with keys does not help.
    // A refusal leaves initialized_ false, and the caller can fill in the settings and try again.
    if (!p || p->gameKey.empty() || p->secretKey.empty()) {
        Debug::LogError(std::string("GameAnalytics: the settings hold no game key and secret key "
                                    "for ") +
                        NameOf(targetPlatform) + "; not started");
        return;
    }
    initialized_ = true;
    auto entry = GameAnalyticsCalls::Initialize(*p);
    // The entry holds masked keys, so this line does not print them. It has to come before the
    // move below, which gives the entry away.
    if (settings_.verboseLogBuild) Debug::Log("GameAnalytics: started " + entry.dump());
    Journal::Append(std::move(entry));
}

void GameAnalyticsLocal::Send(nlohmann::ordered_json entry) {
    if (!initialized_) {
        // Post-increment makes only the first drop warn, while dropped_ goes on counting: three
        // early events give one warning and a count of 3.
        if (dropped_++ == 0)
            Debug::LogWarning("GameAnalytics: events before a successful Initialize are dropped (" +
                              entry.value("call", std::string()) + " event)");
        return;
    }
    if (settings_.infoLogBuild) Debug::Log("GameAnalytics: " + entry.dump());
    Journal::Append(std::move(entry));
}

void GameAnalyticsLocal::AdImpression(const GameAnalyticsImpression& impression) {
    // Without the subscription the service never hears of the impression.
    if (!subscribed_) return;
    // A subscribed impression that arrives before start-up counts as dropped; one refused above
    // does not.
    Send(GameAnalyticsCalls::Impression(impression));
}

void GameAnalyticsLocal::NewAdEvent(GAAdAction adAction, GAAdType adType,
                                    const std::string& adSdkName, const std::string& adPlacement) {
    Send(GameAnalyticsCalls::Ad(adAction, adType, adSdkName, adPlacement));
}

void GameAnalyticsLocal::ProgressionEvent(GAProgressionStatus status,
                                          const std::string& progression01,
                                          const std::optional<std::string>& progression02,
                                          std::optional<int> score) {
    Send(GameAnalyticsCalls::Progression(status, progression01, progression02, score));
}

void GameAnalyticsLocal::DesignEvent(const std::string& eventId, std::optional<double> value,
                                     const std::optional<nlohmann::json>& customFields,
                                     bool mergeFields) {
    Send(GameAnalyticsCalls::Design(eventId, value, customFields, mergeFields));
}

}  // namespace quill
