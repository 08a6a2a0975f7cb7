/*
 * Wraps the mediation service behind static calls that load, show and report interstitials,
 * rewarded videos, banners and the medium rectangle. LoadAdSettings has to come first, since the
 * unit ids it copies are used both to request ads and to recognise their events; StartMediation
 * then starts the SDK, and the Initialize methods put handlers on the service and ask for the
 * first ads. A full-screen show request parks its callback in a slot, and a later service event
 * takes it out and answers it. Failed full-screen loads are retried after growing waits that run
 * on the VornixAds host. Banners and the rectangle instead follow loaded, asked and showing flags,
 * so a show request made too early is honoured once the ad arrives.
 */
#include "kit/ads/VornixMax.h"

#include <cmath>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Color.h"
#include "engine/core/Debug.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"
#include "engine/store/PlayerPrefs.h"
#include "kit/ads/VornixAds.h"
#include "kit/settings/VornixSettings.h"
#include "services/mediation/MediationService.h"

namespace quill {

namespace {

// Report sends this as the placement of every ad event, whatever the ad or the screen it was shown
// on.
constexpr const char* kPlacement = "empty";

// What other parts of the program install here, plus flags that limit each warning to one per run.
// Report and Design share `warnedReporter`, so whichever runs first without a reporter logs for
// both. Reset leaves all of this in place.
struct Plugs {
    std::shared_ptr<IAdEventReporter> reporter;
    std::function<bool()> staticInterTest;
    bool warnedReporter = false;
    bool warnedSwitch = false;
};
// A function-local static is built on first use, so installing a plug works even while other
// globals are still being initialised.
Plugs& plugs() {
    static Plugs p;
    return p;
}

// Handlers the wrapper put on the service, per group, so a second registration replaces the
// first instead of doubling every event, and Reset can take them off again.
struct Subscriptions {
    // Held weakly so that the wrapper does not keep the service alive; an expired pointer also
    // tells Clear that the events themselves are gone.
    std::weak_ptr<IMediationService> service;
    std::vector<std::function<void()>> undo;

    void Clear() {
        // The undo functions refer to events inside the service. Once it is destroyed those
        // references dangle, so the functions are dropped without being run.
        if (!service.expired())
            for (auto& u : undo) u();
        undo.clear();
        service.reset();
    }
    // Has to run before Add. Without the service recorded here, Clear would take it for expired
    // and forget the handlers without removing them.
    void Start() {
        Clear();
        service = MediationService::Current();
    }
    template <class... A>
    void Add(MediationEvent<A...>& event, typename MediationEvent<A...>::Handler handler) {
        const int id = event.Add(std::move(handler));
        // The event is captured by reference and the id by value: the event must be the original
        // one inside the service, while the id is local to this call.
        undo.push_back([&event, id] { event.Remove(id); });
    }
};
// kGroups is not a group but their number; it sizes the array below and bounds the loop in Reset,
// so new groups go before it.
enum Group { kSdk, kInterstitial, kRewarded, kBanner, kMRec, kGroups };
Subscriptions& subscriptions(Group g) {
    static Subscriptions s[kGroups];
    return s[g];
}

IMediationService& Service() {
    return MediationService::Get();
}

// Keeps a failing ad unit from stopping the set-up of the others. Only the fixed text is logged,
// not the exception's own message, and anything not derived from std::exception still passes
// through.
void TryOrLog(const char* failure, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception&) {
        Debug::LogError(failure);
    }
}

}  // namespace

// ---- plugs and reports ----

void VornixMax::SetAdEventReporter(std::shared_ptr<IAdEventReporter> reporter) {
    // Replaces any earlier reporter. Passing null takes it away, after which events are dropped
    // again.
    plugs().reporter = std::move(reporter);
}

void VornixMax::SetStaticInterTestSource(std::function<bool()> source) {
    plugs().staticInterTest = std::move(source);
}

void VornixMax::Report(AdAction action, AdType type) {
    auto& p = plugs();
    if (p.reporter) {
        p.reporter->NewAdEvent(action, type, kPlacement);
    } else if (!p.warnedReporter) {
        p.warnedReporter = true;
        Debug::LogWarning("VornixMax: no analytics reporter installed; ad events are dropped");
    }
}

void VornixMax::Design(const std::string& eventId, const std::string& value) {
    auto& p = plugs();
    if (p.reporter) {
        p.reporter->NewDesignEvent(eventId, value);
    } else if (!p.warnedReporter) {
        p.warnedReporter = true;
        Debug::LogWarning("VornixMax: no analytics reporter installed; ad events are dropped");
    }
}

// Asks the installed source anew at each call and stores nothing, so a changed answer takes effect
// at the next call.
bool VornixMax::StaticInterTest() {
    auto& p = plugs();
    if (p.staticInterTest) return p.staticInterTest();
    if (!p.warnedSwitch) {
        p.warnedSwitch = true;
        Debug::LogWarning("VornixMax: no StaticInterTest switch installed; reading false");
    }
    return false;
}

// ---- start-up ----

void VornixMax::LoadAdSettings() {
    // All ids come from the settings' Android fields. They can be copied again later, but events
    // are matched against the current values, so ads requested under an old id would no longer be
    // recognised.
    const VornixSettings& s = VornixSettings::Load();
    _maxSdkKey = s.maxSdkKey;
    _interstitialAdUnitId = s.androidInterstitialAdUnitId;
    _interstitialAdUnitId2 = s.androidInterstitialAdUnitId2;
    _staticInterstitialAdUnitId = s.androidStaticInterstitialAdUnitId;
    _rewardedAdUnitId = s.androidRewardedAdUnitId;
    _bannerAdUnitId = s.androidBannerAdUnitId;
    _leftBannerAdUnitId = s.androidBannerLeftAdUnitId;
    _rightBannerAdUnitId = s.androidBannerRightAdUnitId;
    _mrecAdUnitId = s.androidMrecAdUnitId;
}

void VornixMax::StartMediation() {
    IMediationService& service = Service();
    service.SetHasUserConsent(true);
    service.SetIsAgeRestrictedUser(false);
    // With the mediation switched off the SDK gets no key and is not initialised; only the two
    // privacy flags above have been set.
    if (!VornixSettings::Load().useMax) return;

    auto& subs = subscriptions(kSdk);
    subs.Start();
    // Registered before InitializeSdk below, so the answer cannot arrive while nobody is
    // listening.
    subs.Add(service.sdkInitialized,
             [](const MediationSdkConfiguration& config) { OnSdkInitialized(config); });

    // Until the service has said whether a consent dialog applies, only a stored 1 counts as
    // consent; a missing key or any other number means no. This has to be settled before
    // InitializeSdk. OnSdkInitialized decides again with the service's answer.
    const bool answered =
        PlayerPrefs::HasKey("GDPRAnswered") && PlayerPrefs::GetInt("GDPRAnswered") == 1;
    service.SetHasUserConsent(answered);
    service.SetIsAgeRestrictedUser(false);
    service.SetSdkKey(_maxSdkKey);
    service.SetUserId(Application::deviceUniqueIdentifier());
    service.InitializeSdk();
    Debug::Log("Initializing VornixAds");
}

void VornixMax::OnSdkInitialized(const MediationSdkConfiguration& config) {
    const bool answered =
        PlayerPrefs::HasKey("GDPRAnswered") && PlayerPrefs::GetInt("GDPRAnswered") == 1;
    IMediationService& service = Service();
    // The player's answer matters only where the dialog applies: Applies without a stored 1 gives
    // false, Applies with it gives true, and any other state gives true.
    service.SetHasUserConsent(config.consentDialogState != ConsentDialogState::Applies || answered);
    service.SetIsAgeRestrictedUser(false);
}

// May be called again: each step takes its old handlers off before adding new ones, so events are
// not handled twice. The left and right banners are not included.
void VornixMax::InitializeAds() {
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeMRecAds();
}

// Adds no handlers of its own. The second and the static interstitial rely on those from
// InitializeInterstitialAds; without them their failed loads would not be retried and their
// callbacks would stay unanswered.
void VornixMax::LoadAds() {
    InitializeInterstitialAds2();
    InitializeStaticInterstitialAds();
}

void VornixMax::InitializeInterstitialAds() {
    IMediationService& service = Service();
    auto& subs = subscriptions(kInterstitial);
    // Takes the handlers of an earlier call off, so the Add calls below start from an empty group.
    subs.Start();
    auto& ev = service.interstitial;
    // One set of handlers serves all three interstitial units. Each passes the unit id on, and
    // WhichInterstitial sorts the event to the right slot and retry counter.
    subs.Add(ev.loaded,
             [](const std::string& id, const MediationAdInfo&) { OnInterstitialLoaded(id); });
    subs.Add(ev.loadFailed, [](const std::string& id, const MediationErrorInfo&) {
        OnInterstitialLoadFailed(id);
    });
    subs.Add(ev.displayFailed, [](const std::string& id, const MediationErrorInfo&,
                                  const MediationAdInfo&) { OnInterstitialDisplayFailed(id); });
    subs.Add(ev.displayed,
             [](const std::string& id, const MediationAdInfo&) { OnInterstitialDisplayed(id); });
    subs.Add(ev.hidden,
             [](const std::string& id, const MediationAdInfo&) { OnInterstitialHidden(id); });
    // The first load comes after the handlers are in place, so even an immediate result is
    // noticed.
    TryOrLog("Failed Load Interstitials : Please Check Ad Unit", [] { LoadInterstitial(); });
}

void VornixMax::InitializeRewardedAds() {
    IMediationService& service = Service();
    auto& subs = subscriptions(kRewarded);
    subs.Start();
    auto& ev = service.rewarded;
    // There is a single rewarded unit, so these handlers ignore the id they are given.
    subs.Add(ev.loaded, [](const std::string&, const MediationAdInfo&) { OnRewardedLoaded(); });
    subs.Add(ev.loadFailed,
             [](const std::string&, const MediationErrorInfo&) { OnRewardedLoadFailed(); });
    subs.Add(ev.displayFailed, [](const std::string&, const MediationErrorInfo&,
                                  const MediationAdInfo&) { OnRewardedDisplayFailed(); });
    subs.Add(ev.displayed,
             [](const std::string&, const MediationAdInfo&) { OnRewardedDisplayed(); });
    subs.Add(ev.clicked, [](const std::string&, const MediationAdInfo&) { OnRewardedClicked(); });
    subs.Add(ev.hidden, [](const std::string&, const MediationAdInfo&) { OnRewardedHidden(); });
    subs.Add(ev.rewardReceived, [](const std::string&, const MediationReward&,
                                   const MediationAdInfo&) { OnRewardReceived(); });
    TryOrLog("Failed Load Rewarded : Please Check Ad Unit", [] { LoadRewardedAd(); });
}

void VornixMax::InitializeBannerAds() {
    IMediationService& service = Service();
    auto& subs = subscriptions(kBanner);
    subs.Start();
    auto& ev = service.banner;
    // Shared by the main, left and right banners. Only the loaded event needs to know which one it
    // is; the others just report that something happened to a banner.
    subs.Add(ev.loaded, [](const std::string& id, const MediationAdInfo&) { BannerIsLoaded(id); });
    subs.Add(ev.loadFailed, [](const std::string&, const MediationErrorInfo&) {
        Report(AdAction::FailedShow, AdType::Banner);
    });
    subs.Add(ev.clicked, [](const std::string&, const MediationAdInfo&) {
        Report(AdAction::Clicked, AdType::Banner);
    });
    subs.Add(ev.expanded, [](const std::string&, const MediationAdInfo&) {
        // AdAction has no entry for an expanded ad, so it is reported as Undefined.
        Report(AdAction::Undefined, AdType::Banner);
    });
    TryOrLog("Failed Create Banner : Please Check Ad Unit", [] {
        IMediationService& s = Service();
        // Creating the banner does not put it on screen from the wrapper's point of view; it waits
        // for ShowBannerAd.
        s.CreateBanner(_bannerAdUnitId, AdViewPosition::TopCenter);
        s.SetBannerBackgroundColor(_bannerAdUnitId, Color::clear());
        s.SetBannerExtraParameter(_bannerAdUnitId, "adaptive_banner", "false");
    });
}

void VornixMax::InitializeMRecAds() {
    IMediationService& service = Service();
    auto& subs = subscriptions(kMRec);
    subs.Start();
    auto& ev = service.mrec;
    // Same pattern as the banner, except that there is only one rectangle and its id need not be
    // checked.
    subs.Add(ev.loaded, [](const std::string&, const MediationAdInfo&) { OnMRecIsLoaded(); });
    subs.Add(ev.loadFailed, [](const std::string&, const MediationErrorInfo&) {
        Report(AdAction::FailedShow, AdType::Undefined);
    });
    subs.Add(ev.clicked, [](const std::string&, const MediationAdInfo&) {
        Report(AdAction::Clicked, AdType::Undefined);
    });
    subs.Add(ev.expanded, [](const std::string&, const MediationAdInfo&) {
        Report(AdAction::Undefined, AdType::Undefined);
    });
    TryOrLog("Failed Create MREC : Please Check Ad Unit",
             [] { Service().CreateMRec(_mrecAdUnitId, AdViewPosition::BottomLeft); });
}

void VornixMax::InitializeInterstitialAds2() {
    // The counterpart of InitializeStaticInterstitialAds: true loads the second interstitial,
    // false the static one. As long as the switch keeps its answer, LoadAds requests exactly one
    // of the two.
    if (!StaticInterTest()) return;
    Debug::Log("Loading inter2");
    TryOrLog("Failed Load Interstitials2 : Please Check Ad Unit", [] { LoadInterstitial2(); });
}

void VornixMax::InitializeStaticInterstitialAds() {
    if (StaticInterTest()) return;
    Debug::Log("Loading static inter");
    TryOrLog("Failed Load Static Interstitials : Please Check Ad Unit",
             [] { LoadStaticInterstitial(); });
}

// Neither InitializeAds nor LoadAds calls this, so whoever wants the left banner has to. Its
// loaded event arrives through the handlers InitializeBannerAds registered.
void VornixMax::InitializeLeftBannerAds() {
    TryOrLog("Failed Create Left Banner : Please Check Ad Unit", [] {
        IMediationService& s = Service();
        s.CreateBanner(_leftBannerAdUnitId, AdViewPosition::TopLeft);
        s.SetBannerBackgroundColor(_leftBannerAdUnitId, Color::clear());
    });
}

// Separate from the left banner, so either side can be created and can fail without the other.
void VornixMax::InitializeRightBannerAds() {
    TryOrLog("Failed Create Right Banner : Please Check Ad Unit", [] {
        IMediationService& s = Service();
        s.CreateBanner(_rightBannerAdUnitId, AdViewPosition::TopRight);
        s.SetBannerBackgroundColor(_rightBannerAdUnitId, Color::clear());
    });
}

// ---- loading and readiness ----

void VornixMax::LoadInterstitial() {
    // This only makes the request. The outcome comes back as a loaded or loadFailed event, the
    // latter leading to StartRetry.
    Service().LoadInterstitial(_interstitialAdUnitId);
}
void VornixMax::LoadInterstitial2() {
    Service().LoadInterstitial(_interstitialAdUnitId2);
}
void VornixMax::LoadStaticInterstitial() {
    Service().LoadInterstitial(_staticInterstitialAdUnitId);
}
void VornixMax::LoadRewardedAd() {
    Service().LoadRewardedAd(_rewardedAdUnitId);
}

bool VornixMax::IsInterstetialAdReady() {
    return Service().IsInterstitialReady(_interstitialAdUnitId);
}
bool VornixMax::IsInterstetialAdReady2() {
    return Service().IsInterstitialReady(_interstitialAdUnitId2);
}
bool VornixMax::IsStaticInterstetialAdReady() {
    return Service().IsInterstitialReady(_staticInterstitialAdUnitId);
}
bool VornixMax::IsRewardedAdReady() {
    return Service().IsRewardedAdReady(_rewardedAdUnitId);
}

// The retry waits count real time, as the ad network does: under a dialog's freeze (time
// scale 0.001) a scaled 2 s wait would take over half an hour and no new video would arrive.
Routine VornixMax::WaitToLoadInter(float time) {
    // The unit id is read by the load after the wait, not when the wait begins, so the reload uses
    // the id that is current by then.
    co_await WaitForSecondsRealtime(time);
    LoadInterstitial();
}
Routine VornixMax::WaitToLoadInter2(float time) {
    co_await WaitForSecondsRealtime(time);
    LoadInterstitial2();
}
Routine VornixMax::WaitToLoadStaticInter(float time) {
    co_await WaitForSecondsRealtime(time);
    LoadStaticInterstitial();
}
Routine VornixMax::WaitToLoadRewarded(float time) {
    co_await WaitForSecondsRealtime(time);
    LoadRewardedAd();
}

// ---- pending slots ----

VornixMax::Slot VornixMax::RewardedSlot() {
    // A slot gives access to the static members themselves, so what a show request puts into it is
    // still there when the service event arrives.
    return {_rewardedCallback, _rewardedCallbackArgString, _rewardedCallbackArgInt};
}

// None would end up at the main slot, so event handlers return on None before asking. Otherwise an
// event for a foreign unit would answer a pending main interstitial.
VornixMax::Slot VornixMax::SlotOf(Interstitial unit) {
    switch (unit) {
        case Interstitial::Second:
            return {_interstitialCallback2, _interstitialCallbackArgString2,
                    _interstitialCallbackArgInt2};
        case Interstitial::Static:
            return {_staticInterstitialCallback, _staticInterstitialCallbackArgString,
                    _staticInterstitialCallbackArgInt};
        case Interstitial::Main:
        case Interstitial::None:
            break;
    }
    return {_interstitialCallback, _interstitialCallbackArgString, _interstitialCallbackArgInt};
}

// The order decides if two units are configured with the same id: one shared by the static and the
// second interstitial counts as Static.
VornixMax::Interstitial VornixMax::WhichInterstitial(const std::string& adUnitId) {
    if (adUnitId == _interstitialAdUnitId) return Interstitial::Main;
    if (adUnitId == _staticInterstitialAdUnitId) return Interstitial::Static;
    if (adUnitId == _interstitialAdUnitId2) return Interstitial::Second;
    return Interstitial::None;
}

void VornixMax::Call(const AdCallback& callback, const std::string& status,
                     const std::string& argString, int argInt) {
    // An empty std::function throws when called, so requests made without a callback are filtered
    // out here.
    if (!callback) return;
    World::Guarded([&] { callback(status, argString, argInt); },
                   [&] { return "ad callback (" + status + ")"; });
}

void VornixMax::Resolve(Slot slot, const std::string& status) {
    // Taken out before the calls, so a callback that asks again starts a fresh request.
    std::vector<AdCallback> callbacks = std::move(slot.callbacks);
    slot.callbacks.clear();
    // Copied for the same reason: a callback that shows another ad overwrites the slot's arguments
    // while this loop is still running.
    const std::string argString = slot.argString;
    const int argInt = slot.argInt;
    // A slot keeps one set of arguments, that of the latest request. If "a", 1 and then "b", 2 are
    // waiting together, both callbacks receive "b", 2.
    for (const auto& cb : callbacks) Call(cb, status, argString, argInt);
}

// ---- showing ----

void VornixMax::ShowOn(Interstitial unit, AdCallback callback, const std::string& argString,
                       int argInt) {
    Slot slot = SlotOf(unit);
    // Parked before the show call, so a displayed event raised from inside that call already finds
    // it.
    if (callback) slot.callbacks.push_back(callback);
    slot.argString = argString;
    slot.argInt = argInt;
    const bool ready = unit == Interstitial::Main     ? IsInterstetialAdReady()
                       : unit == Interstitial::Second ? IsInterstetialAdReady2()
                                                      : IsStaticInterstetialAdReady();
    if (ready) {
        const std::string& id = unit == Interstitial::Main     ? _interstitialAdUnitId
                                : unit == Interstitial::Second ? _interstitialAdUnitId2
                                                               : _staticInterstitialAdUnitId;
        try {
            Service().ShowInterstitial(id);
        } catch (const std::exception& e) {
            Call(callback, "fail", argString, argInt);
            Design("Error", "UserQuitBeforeEndingAd");
            Debug::LogError(e.what());
            // The caller sees the exception as well as the "fail" status, so code that shows an ad
            // has to expect both.
            throw;
        }
        // No answer yet: OnInterstitialDisplayed later resolves the slot with "success", or
        // OnInterstitialDisplayFailed with "fail".
        return;
    }
    Call(callback, "fail", argString, argInt);
    // The request has just been answered, so it must not stay behind for a later event to answer a
    // second time.
    slot.callbacks.clear();
}

void VornixMax::ShowInterstitial(AdCallback callback, const std::string& callbackArgsString,
                                 int callbackArgsInt) {
    ShowOn(Interstitial::Main, std::move(callback), callbackArgsString, callbackArgsInt);
}

void VornixMax::ShowInterstitial2(AdCallback callback, const std::string& callbackArgsString,
                                  int callbackArgsInt) {
    ShowOn(Interstitial::Second, std::move(callback), callbackArgsString, callbackArgsInt);
}

void VornixMax::ShowStaticInterstitial(AdCallback callback, const std::string& callbackArgsString,
                                       int callbackArgsInt) {
    ShowOn(Interstitial::Static, std::move(callback), callbackArgsString, callbackArgsInt);
}

void VornixMax::ShowRewarded(AdCallback callback, const std::string& callbackArgsString,
                             int callbackArgsInt) {
    // Works like ShowOn but can answer twice. "succeeded" only means the show call was accepted;
    // the final word is "success" from OnRewardReceived or "fail" from OnRewardedHidden. A video
    // watched to its reward normally gives "succeeded", then "success"; one closed early gives
    // "succeeded", then "fail". A reward should therefore depend on "success" alone.
    Slot slot = RewardedSlot();
    if (callback) slot.callbacks.push_back(callback);
    slot.argString = callbackArgsString;
    slot.argInt = callbackArgsInt;
    if (IsRewardedAdReady()) {
        try {
            Service().ShowRewardedAd(_rewardedAdUnitId);
        } catch (const std::exception& e) {
            Call(callback, "fail", callbackArgsString, callbackArgsInt);
            Design("RewardedError" + callbackArgsString, "UserQuitBeforeEndingAd");
            Debug::LogError(e.what());
            throw;
        }
        // The string argument becomes part of the event name, so a request with "Shop" is recorded
        // as "RewardedShop".
        Design("Rewarded" + callbackArgsString, "succeeded");
        Call(callback, "succeeded", callbackArgsString, callbackArgsInt);
        return;
    }
    Call(callback, "fail", callbackArgsString, callbackArgsInt);
    Design("RewardedNoAd" + callbackArgsString, "NoAdReady");
    slot.callbacks.clear();
}

// ---- full-screen events ----

void VornixMax::StartRetry(Interstitial unit) {
    int32_t& attempt = unit == Interstitial::Main     ? _interstitialRetryAttempt
                       : unit == Interstitial::Second ? _interstitialRetryAttempt2
                                                      : _staticInterstitialRetryAttempt;
    // Counted up before the wait is computed, so the waits are 2, 4, 8 seconds and so on, doubling
    // with each failure in a row; the tenth is 1024 seconds. A successful load sets the counter
    // back to 0. Each unit has its own counter, so one that keeps failing does not slow the
    // others.
    ++attempt;
    const float wait = std::ldexp(1.0f, attempt);
    VornixAds* host = VornixAds::Instance();
    // Coroutines need a live component to run on. Without one the failure is still counted, but no
    // reload follows from it.
    if (!host) {
        Debug::LogError("VornixMax: no VornixAds host; the interstitial reload after " +
                        std::to_string(wait) + " s is not scheduled");
        return;
    }
    // Only the chosen branch is evaluated, so a single wait is created and started.
    host->StartCoroutine(unit == Interstitial::Main     ? WaitToLoadInter(wait)
                         : unit == Interstitial::Second ? WaitToLoadInter2(wait)
                                                        : WaitToLoadStaticInter(wait));
}

// The same doubling as StartRetry, with the rewarded video's own counter.
void VornixMax::StartRewardedRetry() {
    ++_rewardedRetryAttempt;
    const float wait = std::ldexp(1.0f, _rewardedRetryAttempt);
    VornixAds* host = VornixAds::Instance();
    if (!host) {
        Debug::LogError("VornixMax: no VornixAds host; the rewarded reload after " +
                        std::to_string(wait) + " s is not scheduled");
        return;
    }
    host->StartCoroutine(WaitToLoadRewarded(wait));
}

void VornixMax::OnInterstitialLoaded(const std::string& adUnitId) {
    switch (WhichInterstitial(adUnitId)) {
        case Interstitial::Main:
            // The next failure starts again at a 2-second wait. Unlike OnRewardedLoaded, this
            // handler reports no Loaded event.
            _interstitialRetryAttempt = 0;
            break;
        case Interstitial::Static:
            _staticInterstitialRetryAttempt = 0;
            break;
        case Interstitial::Second:
            _interstitialRetryAttempt2 = 0;
            break;
        case Interstitial::None:
            break;
    }
}

void VornixMax::OnInterstitialLoadFailed(const std::string& adUnitId) {
    const Interstitial unit = WhichInterstitial(adUnitId);
    if (unit == Interstitial::None) return;
    // The retry is scheduled before the callbacks run, so it does not depend on what they do.
    StartRetry(unit);
    Report(AdAction::FailedShow, AdType::Interstitial);
    Resolve(SlotOf(unit), "fail");
}

void VornixMax::OnInterstitialDisplayed(const std::string& adUnitId) {
    const Interstitial unit = WhichInterstitial(adUnitId);
    if (unit == Interstitial::None) return;
    Report(AdAction::Show, AdType::Interstitial);
    // "success" is given when the ad appears, not when it is closed, so the caller's code runs
    // while the ad may still be covering the screen.
    Resolve(SlotOf(unit), "success");
}

void VornixMax::OnInterstitialDisplayFailed(const std::string& adUnitId) {
    const Interstitial unit = WhichInterstitial(adUnitId);
    if (unit == Interstitial::None) return;
    // The ad had loaded and only its display failed, so a replacement is requested at once,
    // without a wait and without touching the retry counter.
    if (unit == Interstitial::Main) LoadInterstitial();
    if (unit == Interstitial::Static) LoadStaticInterstitial();
    if (unit == Interstitial::Second) LoadInterstitial2();
    Report(AdAction::FailedShow, AdType::Interstitial);
    Resolve(SlotOf(unit), "fail");
}

void VornixMax::OnInterstitialHidden(const std::string& adUnitId) {
    switch (WhichInterstitial(adUnitId)) {
        case Interstitial::Main:
            // A shown ad is used up, so the next one is requested as soon as this one closes. No
            // slot is resolved here because OnInterstitialDisplayed has already done it. The main
            // and second units share one event name; the static unit has its own.
            LoadInterstitial();
            Design("Interstitial", "Dismissed");
            break;
        case Interstitial::Static:
            LoadStaticInterstitial();
            Design("Static_Interstitial", "Dismissed");
            break;
        case Interstitial::Second:
            LoadInterstitial2();
            Design("Interstitial", "Dismissed");
            break;
        case Interstitial::None:
            break;
    }
}

void VornixMax::OnRewardedLoaded() {
    // Ends a run of failures, so the next retry waits 2 seconds again.
    _rewardedRetryAttempt = 0;
    Report(AdAction::Loaded, AdType::RewardedVideo);
}

void VornixMax::OnRewardedLoadFailed() {
    StartRewardedRetry();
    Report(AdAction::FailedShow, AdType::RewardedVideo);
    Resolve(RewardedSlot(), "fail");
}

void VornixMax::OnRewardedDisplayed() {
    // Leaves the slot alone: seeing the video start earns nothing, and the callbacks wait for the
    // reward or for the close.
    Report(AdAction::Show, AdType::RewardedVideo);
}

void VornixMax::OnRewardedDisplayFailed() {
    // As with interstitials, a display failure asks for a new video immediately.
    LoadRewardedAd();
    Report(AdAction::FailedShow, AdType::RewardedVideo);
    Resolve(RewardedSlot(), "fail");
}

void VornixMax::OnRewardedClicked() {
    Report(AdAction::Clicked, AdType::RewardedVideo);
}

void VornixMax::OnRewardedHidden() {
    LoadRewardedAd();
    // If the reward came first, OnRewardReceived has emptied the slot and this reaches nobody.
    // Callbacks still waiting here belong to a video that closed without a reward, so they get
    // "fail".
    Resolve(RewardedSlot(), "fail");
}

void VornixMax::OnRewardReceived() {
    Report(AdAction::RewardReceived, AdType::RewardedVideo);
    // Resolving empties the slot, which is what keeps the close that follows from turning this
    // into a "fail".
    Resolve(RewardedSlot(), "success");
}

// ---- banners and MREC ----

void VornixMax::BannerIsLoaded(const std::string& adUnitId) {
    if (adUnitId == _bannerAdUnitId) {
        _isBannerLoaded = true;
        Report(AdAction::Loaded, AdType::Banner);
        // A banner can load again while on screen, and each new ad counts as one Show. If it is
        // already showing, the event is sent here and ShowBannerAd below returns at once; if it
        // was only asked for, ShowBannerAd sends it. Either way one load gives at most one Show.
        if (_isBannerShowing) Report(AdAction::Show, AdType::Banner);
        if (_showBannerAsked) ShowBannerAd();
    } else if (adUnitId == _leftBannerAdUnitId) {
        _isLeftBannerLoaded = true;
        Report(AdAction::Loaded, AdType::Banner);
        if (_isLeftBannerShowing) Report(AdAction::Show, AdType::Banner);
        if (_showLeftBannerAsked) ShowLeftBannerAd();
    } else if (adUnitId == _rightBannerAdUnitId) {
        _isRightBannerLoaded = true;
        Report(AdAction::Loaded, AdType::Banner);
        if (_isRightBannerShowing) Report(AdAction::Show, AdType::Banner);
        if (_showRightBannerAsked) ShowRightBannerAd();
    }
}

void VornixMax::ShowBannerAd() {
    if (_isBannerShowing) return;
    // Remembers the wish when nothing has loaded yet; BannerIsLoaded then calls back here to
    // fulfil it.
    _showBannerAsked = true;
    if (_isBannerLoaded) {
        Service().ShowBanner(_bannerAdUnitId);
        _isBannerShowing = true;
        Report(AdAction::Show, AdType::Banner);
    }
}

void VornixMax::HideBannerAd() {
    if (!_isBannerLoaded) return;
    Service().HideBanner(_bannerAdUnitId);
    _isBannerShowing = false;
    _showBannerAsked = false;
}

void VornixMax::ShowLeftBannerAd() {
    if (_isLeftBannerShowing) return;
    // As for the main banner, a request made before loading is kept for BannerIsLoaded. The load
    // itself needs InitializeLeftBannerAds to have run.
    _showLeftBannerAsked = true;
    if (_isLeftBannerLoaded) {
        Service().ShowBanner(_leftBannerAdUnitId);
        _isLeftBannerShowing = true;
        Report(AdAction::Show, AdType::Banner);
    }
}

void VornixMax::HideLeftBannerAd() {
    Service().DestroyBanner(_leftBannerAdUnitId);
    _isLeftBannerShowing = false;
    _showLeftBannerAsked = false;
}

void VornixMax::ShowRightBannerAd() {
    if (_isRightBannerShowing) return;
    // Kept until the right banner's loaded event, which in turn needs InitializeRightBannerAds.
    _showRightBannerAsked = true;
    if (_isRightBannerLoaded) {
        Service().ShowBanner(_rightBannerAdUnitId);
        _isRightBannerShowing = true;
        Report(AdAction::Show, AdType::Banner);
    }
}

void VornixMax::HideRightBannerAd() {
    Service().DestroyBanner(_rightBannerAdUnitId);
    _isRightBannerShowing = false;
    _showRightBannerAsked = false;
}

void VornixMax::OnMRecIsLoaded() {
    _isMRecLoaded = true;
    Report(AdAction::Loaded, AdType::Undefined);
    // The same split as in BannerIsLoaded: a reload of a visible rectangle counts its Show here, a
    // first display counts it in ShowMRecAd.
    if (_isMRecShowing) Report(AdAction::Show, AdType::Undefined);
    if (_showMRecAsked) ShowMRecAd();
}

void VornixMax::ShowMRecAd() {
    if (_isMRecShowing) return;
    _showMRecAsked = true;
    if (_isMRecLoaded) {
        Service().ShowMRec(_mrecAdUnitId);
        _isMRecShowing = true;
        Report(AdAction::Show, AdType::Undefined);
    }
}

void VornixMax::HideMRecAd() {
    Service().HideMRec(_mrecAdUnitId);
    _isMRecShowing = false;
    // Also withdraws a request that is still waiting, so a rectangle that loads later stays
    // hidden.
    _showMRecAsked = false;
}

// ---- ready-made callbacks ----

void VornixMax::InterstitialCallbackFunc(const std::string&, const std::string&, int) {
    // Has the AdCallback signature, so it can be handed to a show call as it is. The empty value
    // makes this a design event without a value.
    Design("InterstitialComplete", "");
}

void VornixMax::InterstitialCallbackFunc2(const std::string&, const std::string&, int) {
    Design("InterstitialComplete", "");
}

void VornixMax::StaticInterstitialCallbackFunc(const std::string&, const std::string&, int) {
    // Uses its own event name, so static interstitials can be told apart from the other two units.
    Design("Static_Interstitial_Complete", "");
}

// ---- reset ----

void VornixMax::Reset() {
    // Handlers go first, so no service event can reach state that is half reset. Afterwards the
    // ids are gone and nothing listens: LoadAdSettings and the Initialize methods have to run
    // again before ads work. A new static member must be added to the matching list below or it
    // keeps its value.
    for (int g = 0; g < kGroups; ++g) subscriptions(Group(g)).Clear();
    for (std::string* s : {&_maxSdkKey, &_interstitialAdUnitId, &_interstitialAdUnitId2,
                           &_staticInterstitialAdUnitId, &_rewardedAdUnitId, &_bannerAdUnitId,
                           &_leftBannerAdUnitId, &_rightBannerAdUnitId, &_mrecAdUnitId,
                           &_rewardedCallbackArgString, &_interstitialCallbackArgString,
                           &_interstitialCallbackArgString2, &_staticInterstitialCallbackArgString})
        s->clear();
    for (int32_t* i :
         {&_interstitialRetryAttempt, &_interstitialRetryAttempt2, &_staticInterstitialRetryAttempt,
          &_rewardedRetryAttempt, &_rewardedCallbackArgInt, &_interstitialCallbackArgInt,
          &_interstitialCallbackArgInt2, &_staticInterstitialCallbackArgInt})
        *i = 0;
    // Waiting callbacks are discarded without any status, so their callers hear nothing more.
    for (auto* l : {&_rewardedCallback, &_interstitialCallback, &_interstitialCallback2,
                    &_staticInterstitialCallback})
        l->clear();
    for (bool* b : {&_isBannerLoaded, &_showBannerAsked, &_isBannerShowing, &_isLeftBannerLoaded,
                    &_isLeftBannerShowing, &_showLeftBannerAsked, &_isRightBannerLoaded,
                    &_isRightBannerShowing, &_showRightBannerAsked, &_isMRecLoaded, &_isMRecShowing,
                    &_showMRecAsked})
        *b = false;
}

// ---- reflection: the static state, read-only, under its declared names ----

struct VornixMaxFields {
    // Builds the field entry by hand for a static variable. ValueTraits picks the reflected type
    // from the variable's C++ type, so one template covers the strings, integers and flags.
    template <class V>
    static void Add(TypeInfo& t, const char* name, const V* var) {
        FieldInfo f;
        f.name = name;
        f.type = ValueTraits<V>::Type();
        f.isStatic = true;
        f.readOnly = true;
        // The pointer is captured, not the value, so each read gives the present state; the
        // component argument plays no part for a static.
        f.get = [var](const Component*) { return ValueTraits<V>::To(*var); };
        // Writing through reflection fails loudly, because these values have to change together
        // with the service's state. The name is copied into the lambda to serve the message later.
        f.set = [n = std::string(name)](Component*, const Value&) {
            throw std::invalid_argument("field '" + n + "' is read-only");
        };
        t.fields.push_back(std::move(f));
    }

    static bool Register() {
        TypeInfo info;
        info.name = "VornixMax";
        info.cppType = typeid(VornixMax);
        // The fields are added through the returned reference, to the registry's own entry, since
        // `info` has been moved from.
        TypeInfo& t = TypeRegistry::Add(std::move(info));
        using M = VornixMax;
        // The names are the lookup keys for reflection. The SDK key and the callback lists are not
        // published.
        Add(t, "_interstitialAdUnitId", &M::_interstitialAdUnitId);
        Add(t, "_interstitialAdUnitId2", &M::_interstitialAdUnitId2);
        Add(t, "_staticInterstitialAdUnitId", &M::_staticInterstitialAdUnitId);
        Add(t, "_rewardedAdUnitId", &M::_rewardedAdUnitId);
        Add(t, "_bannerAdUnitId", &M::_bannerAdUnitId);
        Add(t, "_leftBannerAdUnitId", &M::_leftBannerAdUnitId);
        Add(t, "_rightBannerAdUnitId", &M::_rightBannerAdUnitId);
        Add(t, "_mrecAdUnitId", &M::_mrecAdUnitId);
        Add(t, "_interstitialRetryAttempt", &M::_interstitialRetryAttempt);
        Add(t, "_interstitialRetryAttempt2", &M::_interstitialRetryAttempt2);
        Add(t, "_staticInterstitialRetryAttempt", &M::_staticInterstitialRetryAttempt);
        Add(t, "_rewardedRetryAttempt", &M::_rewardedRetryAttempt);
        Add(t, "_rewardedCallbackArgString", &M::_rewardedCallbackArgString);
        Add(t, "_rewardedCallbackArgInt", &M::_rewardedCallbackArgInt);
        Add(t, "_interstitialCallbackArgString", &M::_interstitialCallbackArgString);
        Add(t, "_interstitialCallbackArgInt", &M::_interstitialCallbackArgInt);
        Add(t, "_interstitialCallbackArgString2", &M::_interstitialCallbackArgString2);
        Add(t, "_interstitialCallbackArgInt2", &M::_interstitialCallbackArgInt2);
        Add(t, "_staticInterstitialCallbackArgString", &M::_staticInterstitialCallbackArgString);
        Add(t, "_staticInterstitialCallbackArgInt", &M::_staticInterstitialCallbackArgInt);
        Add(t, "_isBannerLoaded", &M::_isBannerLoaded);
        Add(t, "_showBannerAsked", &M::_showBannerAsked);
        Add(t, "_isBannerShowing", &M::_isBannerShowing);
        Add(t, "_isLeftBannerLoaded", &M::_isLeftBannerLoaded);
        Add(t, "_isLeftBannerShowing", &M::_isLeftBannerShowing);
        Add(t, "_showLeftBannerAsked", &M::_showLeftBannerAsked);
        Add(t, "_isRightBannerLoaded", &M::_isRightBannerLoaded);
        Add(t, "_isRightBannerShowing", &M::_isRightBannerShowing);
        Add(t, "_showRightBannerAsked", &M::_showRightBannerAsked);
        Add(t, "_isMRecLoaded", &M::_isMRecLoaded);
        Add(t, "_isMRecShowing", &M::_isMRecShowing);
        Add(t, "_showMRecAsked", &M::_showMRecAsked);
        return true;
    }
};

namespace {
// Initialising this constant is what runs the registration, at program start and without an
// explicit call. Only the addresses of the statics are taken, so it does not matter whether they
// have been initialised yet.
const bool kVornixMaxFields = VornixMaxFields::Register();
}  // namespace

}  // namespace quill
