#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace quill {

// The rating prompt's reports to the engine's analytics service, one custom event each:
// "rate_app" with the parameter "rate_app" = stars, "rate_type" with "rate_type" = type.
class AnalyticsManager : public Behaviour {
public:
    static void ReportRateApp(int stars);
    static void ReportRateType(const std::string& type);
};

}  // namespace quill
