#pragma once
#include <string>

#include "kit/ads/AdAction.h"
#include "kit/ads/AdType.h"

namespace quill {

// Where the ads wrapper reports its ad and design events: the analytics facade implements it
// (VornixAnalytics.NewAdEvent and NewDesignEvent with a text value) and installs itself with
// VornixMax::SetAdEventReporter.
class IAdEventReporter {
public:
    virtual ~IAdEventReporter() = default;
    virtual void NewAdEvent(AdAction adAction, AdType adType, const std::string& placementName) = 0;
    // An empty value means a design event without a value.
    virtual void NewDesignEvent(const std::string& eventId, const std::string& eventValue) = 0;
};

}  // namespace quill
