#include "kit/analytics/VornixAnalyticsAdReporter.h"

#include <memory>

#include "kit/ads/VornixMax.h"
#include "kit/analytics/VornixAnalytics.h"

namespace quill {

void VornixAnalyticsAdReporter::NewAdEvent(AdAction adAction, AdType adType,
                                           const std::string& placementName) {
    VornixAnalytics::NewAdEvent(adAction, adType, placementName);
}

void VornixAnalyticsAdReporter::NewDesignEvent(const std::string& eventId,
                                               const std::string& eventValue) {
    VornixAnalytics::NewDesignEvent(eventId, eventValue);
}

void VornixAnalyticsAdReporter::Install() {
    VornixMax::SetAdEventReporter(std::make_shared<VornixAnalyticsAdReporter>());
}

namespace {
// VornixMax keeps its plugs in a function-local static, so this is safe at program start.
const bool installed = (VornixAnalyticsAdReporter::Install(), true);
}  // namespace

}  // namespace quill
