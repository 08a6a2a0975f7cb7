#pragma once
#include "services/analytics/IEngineAnalytics.h"

namespace quill {

// The engine analytics client the game runs with: sends nothing and journals each event as
//   {"service":"analytics","call":"customEvent","eventName":...,"parameters":{...}}
class EngineAnalyticsLocal : public IEngineAnalytics {
public:
    void CustomEvent(const std::string& eventName,
                     const nlohmann::ordered_json& parameters) override;
};

}  // namespace quill
