#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kit/ads/AdAction.h"
#include "kit/ads/AdType.h"

namespace quill {

// The one door through which the game and the kit report analytics. Every operation fans out,
// in this order, to GameAnalytics (GameAnalyticsHelpers), the publisher's tracking endpoint
// (VornixApiAnalytics) and, once its dependencies were reported available, Firebase.
//
// As a scene component (first scene, survives scene loads) it runs the Firebase start-up when
// "VornixSettings" has `useGameAnalytics` on, and reports the end of a session when the app
// goes to the background or quits. The operations are static and main-thread only.
class VornixAnalytics : public Behaviour {
public:
    void Start() override;
    void OnDestroy() override;
    // The platform's pause and quit messages: each sends "ga_session_end" with Unix seconds.
    void OnApplicationPause(bool pause);
    void OnApplicationQuit();

    // "Start", "Complete" or "Fail" (exactly); anything else logs an error and sends nothing.
    static void NewProgressionEvent(const std::string& typeEvent, const std::string& level,
                                    const std::string& subLevel, int score);
    static void OnLevelStart(const std::string& level, const std::string& subLevel);
    // A score of -1 reaches GameAnalytics as no score.
    static void OnLevelComplete(const std::string& level, const std::string& subLevel, int score);
    static void OnLevelFail(const std::string& level, const std::string& subLevel, int score);
    // An empty value means no value.
    static void NewDesignEvent(const std::string& eventId, const std::string& eventValue);
    // Custom fields (an object of texts and numbers) reach GameAnalytics only.
    static void NewDesignEvent(const std::string& eventId, const nlohmann::json& customFields,
                               float eventValue);
    // The mediation SDK is always "Max".
    static void NewAdEvent(AdAction adAction, AdType adType, const std::string& placementName);
    static void NewCohortEvent(const std::string& cohortName,
                               const std::string& userCohortAssigned);
    // "null" when the endpoint never answered a value for that name.
    static std::string GetFunnelValue(const std::string& varName);

    static VornixAnalytics* instance() { return _vornixAnalytics.get(); }
    // Firebase may be used (set once its dependency check answered "available").
    static inline bool isFireBaseInit = false;

    static constexpr const char* kBadProgression =
        "typeEvent must set to either Start, Fail, Complete";

private:
    static inline Ref<VornixAnalytics> _vornixAnalytics;
};

}  // namespace quill
