#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>

#include "services/gameanalytics/IGameAnalytics.h"

namespace quill {

// The GameAnalytics client the game runs with: it sends nothing anywhere and journals what it
// would have sent. Like the service it starts once, from the settings' entry for the platform
// it stands in for (Android: the phone build this desktop build stands in for), and only with
// both keys set; events before a successful start are dropped (one warning). Impressions
// count only once subscribed.
class GameAnalyticsLocal : public IGameAnalytics {
public:
    GameAnalyticsSettings& settings() override { return settings_; }
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void SubscribeMaxImpressions() override { subscribed_ = true; }
    bool maxImpressionsSubscribed() const override { return subscribed_; }
    void AdImpression(const GameAnalyticsImpression& impression) override;
    void NewAdEvent(GAAdAction adAction, GAAdType adType, const std::string& adSdkName,
                    const std::string& adPlacement) override;

    GAPlatform targetPlatform = GAPlatform::Android;
    size_t droppedEvents() const { return dropped_; }

protected:
    void ProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                          const std::optional<std::string>& progression02,
                          std::optional<int> score) override;
    void DesignEvent(const std::string& eventId, std::optional<double> value,
                     const std::optional<nlohmann::json>& customFields, bool mergeFields) override;

private:
    void Send(nlohmann::ordered_json entry);

    GameAnalyticsSettings settings_;
    bool initialized_ = false;
    bool subscribed_ = false;
    size_t dropped_ = 0;
};

}  // namespace quill
