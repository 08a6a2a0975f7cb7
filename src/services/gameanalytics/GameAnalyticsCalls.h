/*
 * Declares stateless builders, one for each kind of GameAnalytics request that carries arguments.
 * Clients call them and pass the returned object straight on, so changing a key here changes both
 * the journal and what tests see.
 */
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "services/gameanalytics/GameAnalyticsImpression.h"
#include "services/gameanalytics/GameAnalyticsSettings.h"
#include "services/gameanalytics/GameAnalyticsTypes.h"

namespace quill {

// The entries the GameAnalytics clients journal (local) or record (double), built in one place
// so both always agree. Keys are masked (Journal::MaskSecret).
class GameAnalyticsCalls {
public:
    // The double also uses this for the entries it puts together without a builder.
    static constexpr const char* kService = "gameanalytics";

    // Needs a settings entry that was found; a caller without one cannot use this builder.
    static nlohmann::ordered_json Initialize(const GameAnalyticsSettings::Platform& platform);
    static nlohmann::ordered_json Progression(GAProgressionStatus status,
                                              const std::string& progression01,
                                              const std::optional<std::string>& progression02,
                                              std::optional<int> score);
    // mergeFields is written only together with custom fields.
    static nlohmann::ordered_json Design(const std::string& eventId, std::optional<double> value,
                                         const std::optional<nlohmann::json>& customFields,
                                         bool mergeFields);
    static nlohmann::ordered_json Ad(GAAdAction adAction, GAAdType adType,
                                     const std::string& adSdkName, const std::string& adPlacement);
    static nlohmann::ordered_json Impression(const GameAnalyticsImpression& impression);
};

}  // namespace quill
