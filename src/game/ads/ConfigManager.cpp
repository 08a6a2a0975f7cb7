/*
 * Holds interstitials to a minimum interval and passes the permitted requests on to VornixMax.
 * Count climbs with game time until it reaches TimeToShowInter; a request then checks that the
 * unit is loaded, raises the loading panel and hands over a callback. That callback leads to
 * GoToNextLevel, which zeroes Count and lowers the panel. Awake has to run first, since it claims
 * `_instance` and installs the hooks through which the kit reads one switch and writes them all.
 * Rewarded videos skip the interval.
 */
#include "game/ads/ConfigManager.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "kit/ads/VornixMax.h"
#include "kit/analytics/NumberText.h"
#include "kit/analytics/VornixManager.h"

namespace quill {

namespace {

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

}  // namespace

void ConfigManager::Awake() {
    // A later gateway leaves here before it touches the counter or the hooks, so the first one's
    // setup stands. A null reference, with no gateway yet or the earlier one gone, lets this one
    // take over.
    if (ConfigManager* live = _instance.get(); live && live != this) {
        Destroy(this);
        return;
    }
    _instance = this;
    // The first request after start-up passes at once unless the remote interval is longer.
    Count = TimeToShowInter;
    DontDestroyOnLoad(gameObject());
    // The wrapper loads only the unit this switch selects.
    VornixMax::SetStaticInterTestSource([] {
        // Looked up at each call and not captured, because the hook can outlive the gateway that
        // installed it. With none alive the answer is false.
        ConfigManager* gateway = _instance.get();
        return gateway && gateway->StaticInterTest;
    });
    // The kit's fetch completion writes the remote switches here, field by field.
    VornixManager::SetSwitchSink([](const std::string& field, const VornixManager::SwitchValue& v) {
        ConfigManager* gateway = _instance.get();
        // With no live gateway the value is dropped and the sink answers false.
        if (!gateway) return false;
        gateway->SetRemoteSwitch(field, v);
        return true;
    });
}

// One name carries a float and the other nine carry bools. If the value holds a different type,
// std::get throws before the member is written.
void ConfigManager::SetRemoteSwitch(const std::string& field, const VornixManager::SwitchValue& v) {
    if (field == "TimeToShowInter") {
        // Count is left as it is. If it stands at 30 from an interval of 30, a remote 45 makes the
        // next request wait 15 more seconds of game time, while a remote 20 lets it pass at once.
        TimeToShowInter = std::get<float>(v);
        return;
    }
    // Maps the name to the member to write. A new bool switch needs its own branch here, or its
    // arrival ends in the throw below.
    bool* target = field == "ShowAdLoadingPanel"    ? &ShowAdLoadingPanel
                   : field == "ShowFirstInter"      ? &ShowFirstInter
                   : field == "ShowAdOnPause"       ? &ShowAdOnPause
                   : field == "ShowSecondInter"     ? &ShowSecondInter
                   : field == "ShowLeftRightBanner" ? &ShowLeftRightBanner
                   : field == "ShowNewRvButton"     ? &ShowNewRvButton
                   : field == "StaticInterTest"     ? &StaticInterTest
                   : field == "ShowAdOnExit"        ? &ShowAdOnExit
                   : field == "HideBanner"          ? &HideBanner
                                                    : nullptr;
    if (!target)
        throw std::invalid_argument("ConfigManager has no remote switch \"" + field + "\"");
    *target = std::get<bool>(v);
}

void ConfigManager::Update() {
    // Stops at the first value that reaches the interval: with an interval of 30, 29.99 plus a
    // frame of 0.02 gives 30.01, and there it stays until a reset.
    if (Count < TimeToShowInter && hasFocus_) Count += Time::deltaTime;
}

bool ConfigManager::ShowInter() {
    Debug::Log("Count " + NumberText::Float(Count) + " timeto " +
               NumberText::Float(TimeToShowInter));
    // Equality passes, so an interval of 0 lets a request through even straight after a reset.
    return TimeToShowInter <= Count;
}

// A refusal, by pacing or by readiness, leaves Count and the panel alone, so the next request can
// try again without a new wait.
template <class IsReady, class Show>
void ConfigManager::ShowPaced(const char* logPrefix, IsReady isReady, Show show) {
    // The wrapper is asked only once pacing has passed.
    const bool ready = ShowInter() && isReady();
    Debug::Log(std::string(logPrefix) + TrueFalse(ready));
    if (!ready) return;
    // Raised before the show call: if the wrapper answered at once, the callback's lowering would
    // otherwise come first and the panel would stay up.
    SetAdLoadingPanelActive(true);
    // The empty text and the 0 are fillers, since GoToNextLevel ignores all its arguments.
    show(DoneCallback(), "", 0);
}

void ConfigManager::ShowInterstitial() {
    ShowPaced("is inter Ad Ready ", VornixMax::IsInterstetialAdReady, VornixMax::ShowInterstitial);
}

void ConfigManager::ShowStaticInterstitial() {
    if (StaticInterTest) {
        ShowPaced("is inter2 Ad Ready ", VornixMax::IsInterstetialAdReady2,
                  VornixMax::ShowInterstitial2);
    } else {
        ShowPaced("is static inter Ad Ready ", VornixMax::IsStaticInterstetialAdReady,
                  VornixMax::ShowStaticInterstitial);
    }
}

// The caller's callback goes to the wrapper as it is, so nothing in this method lowers the panel
// or restarts the interval when the video ends; EarnReward does both when called.
void ConfigManager::ShowRewarded(AdCallback callback, const std::string& callbackArgsString,
                                 int callbackArgsInt) {
    const bool ready = VornixMax::IsRewardedAdReady();
    Debug::Log(std::string("is reward Ad Ready ") + TrueFalse(ready));
    if (!ready) return;
    SetAdLoadingPanelActive(true);
    VornixMax::ShowRewarded(std::move(callback), callbackArgsString, callbackArgsInt);
}

void ConfigManager::SetAdLoadingPanelActive(bool active) {
    // With the switch off, a request to show becomes a hide, so the panel is set inactive and not
    // just left alone.
    const bool effective = active && ShowAdLoadingPanel;
    Debug::Log(std::string("show ad load panel ") + TrueFalse(effective));
    if (GameObject* panel = AdLoadingPanel.get()) panel->SetActive(effective);
}

void ConfigManager::GoToNextLevel(const std::string&, const std::string&, int) {
    // Displayed or failed, the next interval counts from now.
    Count = 0;
    SetAdLoadingPanelActive(false);
}

void ConfigManager::EarnReward() {
    Count = 0;
    SetAdLoadingPanelActive(false);
}

// Fills the counter, so the next request passes pacing at once, as after start-up.
void ConfigManager::Init() {
    Count = TimeToShowInter;
}

void ConfigManager::OnApplicationFocus(bool hasFocus) {
    hasFocus_ = hasFocus;
}

AdCallback ConfigManager::DoneCallback() {
    // The wrapper answers later; by then this gateway may be gone.
    return [self = Ref<ConfigManager>(this)](const std::string& status,
                                             const std::string& argString, int argInt) {
        if (ConfigManager* gateway = self.get()) gateway->GoToNextLevel(status, argString, argInt);
    };
}

namespace {
// Ties the names to the members when static objects are initialised. ShowRewarded and
// SetRemoteSwitch are not listed, so this table does not offer them by name.
Registration<ConfigManager, Behaviour> configManagerType("ConfigManager", [](auto& t) {
    t.StaticField("_instance", &ConfigManager::_instance);
    t.Field("ShowAdLoadingPanel", &ConfigManager::ShowAdLoadingPanel);
    t.Field("AdLoadingPanel", &ConfigManager::AdLoadingPanel);
    t.Field("TimeToShowInter", &ConfigManager::TimeToShowInter);
    t.Field("Count", &ConfigManager::Count);
    t.Field("ShowSecondInter", &ConfigManager::ShowSecondInter);
    t.Field("ShowFirstInter", &ConfigManager::ShowFirstInter);
    t.Field("ShowAdOnPause", &ConfigManager::ShowAdOnPause);
    t.Field("ShowAdOnExit", &ConfigManager::ShowAdOnExit);
    t.Field("ShowLeftRightBanner", &ConfigManager::ShowLeftRightBanner);
    t.Field("ShowNewRvButton", &ConfigManager::ShowNewRvButton);
    t.Field("StaticInterTest", &ConfigManager::StaticInterTest);
    t.Field("HideBanner", &ConfigManager::HideBanner);
    t.Method("ShowInter", &ConfigManager::ShowInter);
    t.Method("ShowInterstitial", &ConfigManager::ShowInterstitial);
    t.Method("ShowStaticInterstitial", &ConfigManager::ShowStaticInterstitial);
    t.Method("SetAdLoadingPanelActive", &ConfigManager::SetAdLoadingPanelActive);
    t.Method("GoToNextLevel", &ConfigManager::GoToNextLevel);
    t.Method("EarnReward", &ConfigManager::EarnReward);
    t.Method("Init", &ConfigManager::Init);
    t.Method("OnApplicationFocus", &ConfigManager::OnApplicationFocus);
});
}  // namespace

}  // namespace quill
