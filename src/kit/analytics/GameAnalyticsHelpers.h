#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "kit/ads/AdAction.h"
#include "kit/ads/AdType.h"
#include "services/gameanalytics/GameAnalyticsTypes.h"

namespace quill {

// The kit's adapter over the GameAnalytics client (Services::GameAnalytics()): start-up from
// the settings asset, and the three kinds of event in the kit's terms. Static, main thread only.
class GameAnalyticsHelpers {
public:
    // Registers the platforms' keys from "VornixSettings", subscribes the mediation service's
    // impressions and starts the service. Throws std::runtime_error when the first scene has no
    // GameAnalytics object; nothing is registered then.
    static void Initialize();
    // Adds the platform's entry when it has none, then sets its keys and build (app version).
    static void AddOrUpdatePlatform(GAPlatform platform, const std::string& gameKey,
                                    const std::string& secretKey);
    static void RemovePlatform(GAPlatform platform);

    // Status from the text, any case: "complete" (2), "fail" (3), anything else start (1).
    // Both names are sent; the score too unless it is -1.
    static void ProgressionEvent(const std::string& statusString, const std::string& level,
                                 const std::string& subLevel, int score);
    // Empty value: the id alone. A number: the id with that value. Other text: the design
    // event id + ":" + text, without a value (the service only takes numbers).
    static void NewDesignEvent(const std::string& eventId, const std::string& eventValue);
    // With custom fields (an object of texts and numbers), never merged.
    static void NewDesignEvent(const std::string& eventId, const nlohmann::json& customFields,
                               float eventValue);
    static void NewAdEvent(AdAction adAction, AdType adType, const std::string& adSdkName,
                           const std::string& adPlacement);

    static GAProgressionStatus StatusOf(const std::string& statusString);
    // The kit's ad codes are the service's, number for number.
    static GAAdAction ToService(AdAction action) { return GAAdAction(int(action)); }
    static GAAdType ToService(AdType type) { return GAAdType(int(type)); }

    static constexpr const char* kNoSceneObject =
        "It seems like you haven't instantiated GameAnalytics GameObject";
};

}  // namespace quill
