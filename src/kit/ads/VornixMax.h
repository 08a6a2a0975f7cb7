#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/script/Routine.h"
#include "kit/ads/AdAction.h"
#include "kit/ads/AdCallback.h"
#include "kit/ads/AdType.h"
#include "kit/ads/IAdEventReporter.h"

namespace quill {

struct MediationAdInfo;
struct MediationErrorInfo;
struct MediationReward;
struct MediationSdkConfiguration;

// The kit's one wrapper over the ad-mediation service (MediationService): static state and
// static operations, main thread only.
//
// It copies the SDK key and ad unit ids from VornixSettings, passes consent and starts the
// service, keeps each full-screen unit loaded (reloading after every display, retrying failed
// loads after 2, 4, 8, ... seconds on the VornixAds host), shows interstitials and rewarded
// videos with an AdCallback, shows and hides the banners and the medium rectangle, and reports
// every ad event through the installed IAdEventReporter (placement name "empty").
//
// Show requests go into a pending slot per unit: callbacks pile up, the latest request's
// arguments win, and the unit's outcome (displayed, display failed, load failed, reward, closed)
// is handed to every pending callback once. Callbacks are called guarded: one that throws is
// logged and the others still run.
class VornixMax {
public:
    // ---- start-up ----
    static void LoadAdSettings();
    static void StartMediation();
    static void InitializeAds();
    static void LoadAds();
    static void InitializeInterstitialAds();
    static void InitializeRewardedAds();
    static void InitializeBannerAds();
    static void InitializeMRecAds();
    static void InitializeInterstitialAds2();
    static void InitializeStaticInterstitialAds();
    static void InitializeLeftBannerAds();
    static void InitializeRightBannerAds();

    // ---- loading, readiness, showing ----
    static void LoadInterstitial();
    static void LoadInterstitial2();
    static void LoadStaticInterstitial();
    static void LoadRewardedAd();
    static bool IsInterstetialAdReady();
    static bool IsInterstetialAdReady2();
    static bool IsStaticInterstetialAdReady();
    static bool IsRewardedAdReady();
    // An error from the service's show call is reported to `callback` as "fail", logged, and
    // thrown on to the caller.
    static void ShowInterstitial(AdCallback callback, const std::string& callbackArgsString,
                                 int callbackArgsInt);
    static void ShowInterstitial2(AdCallback callback, const std::string& callbackArgsString,
                                  int callbackArgsInt);
    static void ShowStaticInterstitial(AdCallback callback, const std::string& callbackArgsString,
                                       int callbackArgsInt);
    static void ShowRewarded(AdCallback callback, const std::string& callbackArgsString,
                             int callbackArgsInt);
    // Wait `time` seconds of game time, then load the unit (run on the VornixAds host).
    static Routine WaitToLoadInter(float time);
    static Routine WaitToLoadInter2(float time);
    static Routine WaitToLoadStaticInter(float time);
    static Routine WaitToLoadRewarded(float time);

    static void ShowBannerAd();
    static void HideBannerAd();
    static void ShowLeftBannerAd();
    static void HideLeftBannerAd();
    static void ShowRightBannerAd();
    static void HideRightBannerAd();
    static void ShowMRecAd();
    static void HideMRecAd();

    // Ready-made ad callbacks (nothing passes them yet).
    void InterstitialCallbackFunc(const std::string& status, const std::string& argString,
                                  int argInt);
    void InterstitialCallbackFunc2(const std::string& status, const std::string& argString,
                                   int argInt);
    void StaticInterstitialCallbackFunc(const std::string& status, const std::string& argString,
                                        int argInt);

    // ---- plugs ----
    // The analytics facade. Until one is installed events are dropped (one warning).
    static void SetAdEventReporter(std::shared_ptr<IAdEventReporter> reporter);
    // The game gateway's `StaticInterTest` switch, read when the second or static unit is
    // initialised. Until one is installed it reads false (one warning).
    static void SetStaticInterTestSource(std::function<bool()> source);

    // ---- state, read-only (the reflected static fields carry the declared names) ----
    static const std::string& interstitialAdUnitId() { return _interstitialAdUnitId; }
    static const std::string& interstitialAdUnitId2() { return _interstitialAdUnitId2; }
    static const std::string& staticInterstitialAdUnitId() { return _staticInterstitialAdUnitId; }
    static const std::string& rewardedAdUnitId() { return _rewardedAdUnitId; }
    static const std::string& bannerAdUnitId() { return _bannerAdUnitId; }
    static const std::string& leftBannerAdUnitId() { return _leftBannerAdUnitId; }
    static const std::string& rightBannerAdUnitId() { return _rightBannerAdUnitId; }
    static const std::string& mrecAdUnitId() { return _mrecAdUnitId; }
    static bool hasSdkKey() { return !_maxSdkKey.empty(); }

    static int32_t interstitialRetryAttempt() { return _interstitialRetryAttempt; }
    static int32_t interstitialRetryAttempt2() { return _interstitialRetryAttempt2; }
    static int32_t staticInterstitialRetryAttempt() { return _staticInterstitialRetryAttempt; }
    static int32_t rewardedRetryAttempt() { return _rewardedRetryAttempt; }

    // Pending callbacks of each slot.
    static size_t rewardedCallbackCount() { return _rewardedCallback.size(); }
    static size_t interstitialCallbackCount() { return _interstitialCallback.size(); }
    static size_t interstitialCallbackCount2() { return _interstitialCallback2.size(); }
    static size_t staticInterstitialCallbackCount() { return _staticInterstitialCallback.size(); }

    static bool isBannerLoaded() { return _isBannerLoaded; }
    static bool showBannerAsked() { return _showBannerAsked; }
    static bool isBannerShowing() { return _isBannerShowing; }
    static bool isLeftBannerLoaded() { return _isLeftBannerLoaded; }
    static bool isLeftBannerShowing() { return _isLeftBannerShowing; }
    static bool showLeftBannerAsked() { return _showLeftBannerAsked; }
    static bool isRightBannerLoaded() { return _isRightBannerLoaded; }
    static bool isRightBannerShowing() { return _isRightBannerShowing; }
    static bool showRightBannerAsked() { return _showRightBannerAsked; }
    static bool isMRecLoaded() { return _isMRecLoaded; }
    static bool isMRecShowing() { return _isMRecShowing; }
    static bool showMRecAsked() { return _showMRecAsked; }

    // Back to the start of a run: state cleared, handlers taken off the service. The plugs stay.
    static void Reset();

private:
    friend struct VornixMaxFields;

    struct Slot {
        std::vector<AdCallback>& callbacks;
        std::string& argString;
        int32_t& argInt;
    };
    enum class Interstitial { Main, Static, Second, None };

    static Slot RewardedSlot();
    static Slot SlotOf(Interstitial unit);
    static Interstitial WhichInterstitial(const std::string& adUnitId);
    static void Resolve(Slot slot, const std::string& status);
    static void ShowOn(Interstitial unit, AdCallback callback, const std::string& argString,
                       int argInt);
    static void Call(const AdCallback& callback, const std::string& status,
                     const std::string& argString, int argInt);
    static void Report(AdAction action, AdType type);
    static void Design(const std::string& eventId, const std::string& value);
    static void StartRetry(Interstitial unit);
    static void StartRewardedRetry();
    static bool StaticInterTest();

    static void OnSdkInitialized(const MediationSdkConfiguration& config);
    static void OnInterstitialLoaded(const std::string& adUnitId);
    static void OnInterstitialLoadFailed(const std::string& adUnitId);
    static void OnInterstitialDisplayed(const std::string& adUnitId);
    static void OnInterstitialDisplayFailed(const std::string& adUnitId);
    static void OnInterstitialHidden(const std::string& adUnitId);
    static void OnRewardedLoaded();
    static void OnRewardedLoadFailed();
    static void OnRewardedDisplayed();
    static void OnRewardedDisplayFailed();
    static void OnRewardedClicked();
    static void OnRewardedHidden();
    static void OnRewardReceived();
    static void BannerIsLoaded(const std::string& adUnitId);
    static void OnMRecIsLoaded();

    static inline std::string _maxSdkKey;
    static inline std::string _interstitialAdUnitId;
    static inline std::string _interstitialAdUnitId2;
    static inline std::string _staticInterstitialAdUnitId;
    static inline std::string _rewardedAdUnitId;
    static inline std::string _bannerAdUnitId;
    static inline std::string _leftBannerAdUnitId;
    static inline std::string _rightBannerAdUnitId;
    static inline std::string _mrecAdUnitId;

    static inline int32_t _interstitialRetryAttempt = 0;
    static inline int32_t _interstitialRetryAttempt2 = 0;
    static inline int32_t _staticInterstitialRetryAttempt = 0;
    static inline int32_t _rewardedRetryAttempt = 0;

    static inline std::vector<AdCallback> _rewardedCallback;
    static inline std::string _rewardedCallbackArgString;
    static inline int32_t _rewardedCallbackArgInt = 0;
    static inline std::vector<AdCallback> _interstitialCallback;
    static inline std::string _interstitialCallbackArgString;
    static inline int32_t _interstitialCallbackArgInt = 0;
    static inline std::vector<AdCallback> _interstitialCallback2;
    static inline std::string _interstitialCallbackArgString2;
    static inline int32_t _interstitialCallbackArgInt2 = 0;
    static inline std::vector<AdCallback> _staticInterstitialCallback;
    static inline std::string _staticInterstitialCallbackArgString;
    static inline int32_t _staticInterstitialCallbackArgInt = 0;

    static inline bool _isBannerLoaded = false;
    static inline bool _showBannerAsked = false;
    static inline bool _isBannerShowing = false;
    static inline bool _isLeftBannerLoaded = false;
    static inline bool _isLeftBannerShowing = false;
    static inline bool _showLeftBannerAsked = false;
    static inline bool _isRightBannerLoaded = false;
    static inline bool _isRightBannerShowing = false;
    static inline bool _showRightBannerAsked = false;
    static inline bool _isMRecLoaded = false;
    static inline bool _isMRecShowing = false;
    static inline bool _showMRecAsked = false;
};

}  // namespace quill
