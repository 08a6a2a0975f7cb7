#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "kit/ads/LaunchClock.h"

namespace quill {

struct MediationAdInfo;

// Forwards every paid ad impression to the attribution service (Adjust) and keeps the launch
// and retention counters in the store. Its event tokens come from the scene or, where the
// scene leaves one empty, from the settings asset's `adjustEventTokens`.
//
// When created it does the launch bookkeeping ("dateFirstCo", "dateLastCo", "nbSession",
// "nbRV", "playtime", "sessionLenght", and the day-1/3/5/7 retention events, each sent once
// with its "AdjustTokenRet<N>" key), then listens to the revenue-paid events of all six ad
// formats. Only one copy per run listens (`subscribed`): a later copy does the bookkeeping again,
// logs and stops there, and stays in its own scene; the listening copy survives scene loads.
//
// Dates are stored as ISO 8601 UTC text (LaunchDates). A stored date this build cannot read
// counts as absent for that date: it is stored again as now, its day count is 0, a warning
// names the key and the text. Dates older builds wrote in the device's culture are read when
// they are unambiguous and stored again in the fixed form.
class VornixAdjustMaxEvent : public Behaviour {
public:
    // Adjust event tokens, set in the scene.
    std::string AdjustEventInterID;
    std::string AdjustEventRewardedID;
    std::string AdjustTokenRet1;
    std::string AdjustTokenRet3;
    std::string AdjustTokenRet5;
    std::string AdjustTokenRet7;
    // Rewarded-view milestones and the events they send.
    int32_t nbRV1 = 5;
    int32_t nbRV2 = 10;
    int32_t nbRV3 = 15;
    int32_t nbRV4 = 20;
    int32_t nbRV5 = 25;
    std::string nbRV1Token;
    std::string nbRV2Token;
    std::string nbRV3Token;
    std::string nbRV4Token;
    std::string nbRV5Token;

    // Filled by the bookkeeping and the rewarded count.
    int32_t daysSinceFirstConnection = 0;
    int32_t daysSinceLastConnection = 0;
    int32_t nbSessionToday = 0;
    int32_t nbRV = 0;

    // A copy listens to the mediation service for this run.
    static inline bool subscribed = false;

    void Awake() override;
    void OnDestroy() override;

    // One paid impression of the format labelled `format` ("INTER", "REWARDED", "BANNER", ...).
    void runCallback(const std::string& format, const MediationAdInfo& adInfo);

private:
    struct StoredDate {
        std::optional<LaunchClock::TimePoint> at;  // nullopt: unreadable
        bool legacy = false;                       // read from an older build's culture text
    };
    static StoredDate ReadDate(const std::string& key);

    // Empty token fields take the settings asset's `adjustEventTokens` of the same name.
    void TakeTokensFromSettings();
    void LaunchBookkeeping();
    void SendRetention(int days);
    void Subscribe();
};

}  // namespace quill
