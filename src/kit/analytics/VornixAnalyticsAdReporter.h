#pragma once
#include <string>

#include "kit/ads/IAdEventReporter.h"

namespace quill {

// Hands the ads wrapper's events to the analytics facade. Installed into VornixMax when the
// program starts, so ad events are reported from the first one on, whatever scene object
// exists yet; a test that wants the wrapper's events for itself installs its own reporter.
class VornixAnalyticsAdReporter : public IAdEventReporter {
public:
    void NewAdEvent(AdAction adAction, AdType adType, const std::string& placementName) override;
    void NewDesignEvent(const std::string& eventId, const std::string& eventValue) override;

    // Puts a fresh one into VornixMax (what program start does).
    static void Install();
};

}  // namespace quill
