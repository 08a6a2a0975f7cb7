#pragma once
#include <nlohmann/json.hpp>

#include "services/adjust/AdjustAdRevenue.h"
#include "services/adjust/AdjustConfig.h"
#include "services/adjust/AdjustEvent.h"

namespace quill {

// The entries the Adjust clients journal (local) or record (double), built in one place. The
// app token is masked; event tokens are names of events, not secrets, and stay readable.
class AdjustCalls {
public:
    static constexpr const char* kService = "adjust";

    static nlohmann::ordered_json Initialize(const AdjustConfig& config);
    // Revenue and currency only when set; parameter objects only when there are any.
    static nlohmann::ordered_json TrackEvent(const AdjustEvent& event);
    static nlohmann::ordered_json TrackAdRevenue(const AdjustAdRevenue& adRevenue);
};

}  // namespace quill
