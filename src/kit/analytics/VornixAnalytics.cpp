/*
 * Rewords one report for up to three receivers: GameAnalytics gets separate arguments, the
 * tracking endpoint gets the parts joined by ";", and Firebase gets an event name with at most one
 * parameter. The report methods are static and need no live component. They share one flag, which
 * the component's Start sets once the Firebase dependency check succeeds. Until then the Firebase
 * part is skipped and not made up later, while the other two receivers are still called.
 */
#include "kit/analytics/VornixAnalytics.h"

#include <chrono>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"
#include "kit/analytics/GameAnalyticsHelpers.h"
#include "kit/analytics/NumberText.h"
#include "kit/analytics/UnixTime.h"
#include "kit/analytics/VornixApiAnalytics.h"
#include "kit/analytics/VornixFunnel.h"
#include "kit/settings/VornixSettings.h"
#include "services/Services.h"
#include "services/firebase/FirebaseNames.h"

namespace quill {

void VornixAnalytics::Start() {
    DontDestroyOnLoad(gameObject());
    // With the setting off, Start ends here: Firebase is not checked and this component is not
    // recorded, so it does not become what instance() returns.
    if (!VornixSettings::Load().useGameAnalytics) return;
    // The answer arrives through a continuation on the main thread, the same thread the report
    // methods use, so the flag needs no lock. The lambda captures nothing and touches only static
    // state, so it stays valid even if this component is destroyed before the answer comes.
    Services::Firebase().CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
        [](const DependencyStatus& status) {
            if (status != DependencyStatus::Available) return;
            Services::Firebase().SetAnalyticsCollectionEnabled(true);
            // Set after collection is switched on, so no report reaches Firebase before that call.
            isFireBaseInit = true;
        });
    // A second copy, for instance from loading the first scene again, removes its whole game
    // object and leaves the recorded one in place.
    if (_vornixAnalytics) {
        Destroy(gameObject());
        return;
    }
    _vornixAnalytics = Ref<VornixAnalytics>(this);
}

void VornixAnalytics::OnDestroy() {
    // The comparison matters for a duplicate destroyed by Start: it must not clear the reference
    // to the component that stays.
    if (_vornixAnalytics.get() == this) _vornixAnalytics = Ref<VornixAnalytics>();
}

void VornixAnalytics::OnApplicationPause(bool pause) {
    // Only going to the background is reported; the call with false, on return, sends nothing.
    if (pause) VornixApiAnalytics::NewEvent("ga_session_end", UnixSecondsNow());
}

void VornixAnalytics::OnApplicationQuit() {
    VornixApiAnalytics::NewEvent("ga_session_end", UnixSecondsNow());
}

void VornixAnalytics::NewProgressionEvent(const std::string& typeEvent, const std::string& level,
                                          const std::string& subLevel, int score) {
    // The match is case-sensitive, so "start" ends in the error branch. The score is dropped for
    // "Start", which has none.
    if (typeEvent == "Start") {
        OnLevelStart(level, subLevel);
    } else if (typeEvent == "Complete") {
        OnLevelComplete(level, subLevel, score);
    } else if (typeEvent == "Fail") {
        OnLevelFail(level, subLevel, score);
    } else {
        Debug::LogError(kBadProgression);
    }
}

void VornixAnalytics::OnLevelStart(const std::string& level, const std::string& subLevel) {
    // The -1 stands for no score. The tracking text leaves the score out altogether: level "3"
    // with subLevel "b" gives "Start;3;b".
    GameAnalyticsHelpers::ProgressionEvent("Start", level, subLevel, -1);
    VornixApiAnalytics::NewEvent("ga_progression", "Start;" + level + ";" + subLevel);
    if (isFireBaseInit)
        Services::Firebase().LogEvent(FirebaseNames::EventLevelStart,
                                      FirebaseNames::ParameterLevelName, level + ";" + subLevel);
}

void VornixAnalytics::OnLevelComplete(const std::string& level, const std::string& subLevel,
                                      int score) {
    GameAnalyticsHelpers::ProgressionEvent("Complete", level, subLevel, score);
    // Level "3", subLevel "b" and score 120 give "Complete;3;b;120". Firebase receives "3;b"
    // without the score, and the outcome is part of its event name.
    VornixApiAnalytics::NewEvent(
        "ga_progression", "Complete;" + level + ";" + subLevel + ";" + std::to_string(score));
    if (isFireBaseInit)
        Services::Firebase().LogEvent(std::string(FirebaseNames::EventLevelEnd) + "Complete",
                                      FirebaseNames::ParameterLevelName, level + ";" + subLevel);
}

void VornixAnalytics::OnLevelFail(const std::string& level, const std::string& subLevel,
                                  int score) {
    GameAnalyticsHelpers::ProgressionEvent("Fail", level, subLevel, score);
    VornixApiAnalytics::NewEvent("ga_progression",
                                 "Fail;" + level + ";" + subLevel + ";" + std::to_string(score));
    if (isFireBaseInit)
        Services::Firebase().LogEvent(std::string(FirebaseNames::EventLevelEnd) + "Fail",
                                      FirebaseNames::ParameterLevelName, level + ";" + subLevel);
}

void VornixAnalytics::NewDesignEvent(const std::string& eventId, const std::string& eventValue) {
    GameAnalyticsHelpers::NewDesignEvent(eventId, eventValue);
    const bool hasValue = !eventValue.empty();
    // Without a value the separator goes too: "Shop" alone stays "Shop", while "Shop" with "Open"
    // becomes "Shop;Open".
    VornixApiAnalytics::NewEvent("ga_design", hasValue ? eventId + ";" + eventValue : eventId);
    if (!isFireBaseInit) return;
    if (hasValue) {
        Services::Firebase().LogEvent("DesignEvent_" + eventId, FirebaseNames::ParameterValue,
                                      eventValue);
    } else {
        Services::Firebase().LogEvent("DesignEvent_" + eventId);
    }
}

void VornixAnalytics::NewDesignEvent(const std::string& eventId, const nlohmann::json& customFields,
                                     float eventValue) {
    GameAnalyticsHelpers::NewDesignEvent(eventId, customFields, eventValue);
    VornixApiAnalytics::NewEvent("ga_design", eventId + ";" + NumberText::Float(eventValue));
    // The custom fields are not passed on here; Firebase gets the number itself, widened to
    // double, not its text form.
    if (isFireBaseInit)
        Services::Firebase().LogEvent("DesignEvent_" + eventId, FirebaseNames::ParameterValue,
                                      double(eventValue));
}

void VornixAnalytics::NewAdEvent(AdAction adAction, AdType adType,
                                 const std::string& placementName) {
    GameAnalyticsHelpers::NewAdEvent(adAction, adType, "Max", placementName);
    // The placement name goes to GameAnalytics only. The tracking endpoint gets ad type then
    // action, under the same "ga_design" name as design events.
    VornixApiAnalytics::NewEvent("ga_design",
                                 std::string(AdTypeName(adType)) + ";" + AdActionName(adAction));
    // The action serves as the parameter name and the ad type as its value, under one event name
    // for all actions.
    if (isFireBaseInit)
        Services::Firebase().LogEvent(FirebaseNames::EventAdImpression, AdActionName(adAction),
                                      AdTypeName(adType));
}

void VornixAnalytics::NewCohortEvent(const std::string& cohortName,
                                     const std::string& userCohortAssigned) {
    // Cohort "price" with group "B" becomes "cohort:price:B" for GameAnalytics and Firebase, but
    // "price;B" for the tracking endpoint.
    const std::string id = "cohort:" + cohortName + ":" + userCohortAssigned;
    GameAnalyticsHelpers::NewDesignEvent(id, "");
    VornixApiAnalytics::NewEvent("ga_design", cohortName + ";" + userCohortAssigned);
    if (isFireBaseInit) Services::Firebase().LogEvent(id);
}

std::string VornixAnalytics::GetFunnelValue(const std::string& varName) {
    return VornixApiAnalytics::GetFunnelValue(varName);
}

namespace {
// Unlike Start and OnDestroy, the pause and quit handlers are not overrides, so this table is what
// exposes them by name.
Registration<VornixAnalytics, Behaviour> vornixAnalyticsType("VornixAnalytics", [](auto& t) {
    t.Method("OnApplicationPause", &VornixAnalytics::OnApplicationPause);
    t.Method("OnApplicationQuit", &VornixAnalytics::OnApplicationQuit);
    t.StaticField("isFireBaseInit", &VornixAnalytics::isFireBaseInit);
});
}  // namespace

}  // namespace quill
