/*
 * Forwards rating results to EngineAnalytics as custom events, each with one parameter named like
 * its event: 5 stars sends "rate_app" with rate_app = 5.
 */
#include "game/social/AnalyticsManager.h"

#include "services/analytics/EngineAnalytics.h"

namespace quill {

void AnalyticsManager::ReportRateApp(int stars) {
    EngineAnalytics::Get().CustomEvent("rate_app", {{"rate_app", stars}});
}

void AnalyticsManager::ReportRateType(const std::string& type) {
    EngineAnalytics::Get().CustomEvent("rate_type", {{"rate_type", type}});
}

namespace {
Registration<AnalyticsManager, Behaviour> analyticsManagerType("AnalyticsManager", [](auto&) {});
}  // namespace

}  // namespace quill
