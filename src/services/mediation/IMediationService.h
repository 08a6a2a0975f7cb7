#pragma once
#include <string>

#include "engine/core/Color.h"
#include "services/mediation/AdViewPosition.h"
#include "services/mediation/MediationAdEvents.h"
#include "services/mediation/MediationSdkConfiguration.h"

namespace quill {

// The ad-mediation service as the kit's wrapper sees it: consent flags and start-up,
// interstitial and rewarded units (load, is-ready, show), banners and medium rectangles
// (create at a position, show, hide; banners also colour, extra parameter, destroy), and the
// events of each format. Events arrive on the main thread during a frame, never inside the call
// that caused them. A call that cannot mean anything (an empty ad unit id) throws
// std::invalid_argument.
class IMediationService {
public:
    IMediationService() = default;
    IMediationService(const IMediationService&) = delete;
    IMediationService& operator=(const IMediationService&) = delete;
    virtual ~IMediationService() = default;

    // Consent and start-up.
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetIsAgeRestrictedUser(bool ageRestricted) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Starts the service; `sdkInitialized` follows.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // Interstitials.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    // Rewarded videos.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    // Banners: created hidden, loaded by the service, shown and hidden on request.
    virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    // Medium rectangles.
    virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;

    // The service's own diagnostic screen.
    virtual void ShowMediationDebugger() = 0;

    MediationEvent<MediationSdkConfiguration> sdkInitialized{"mediation SDK initialised"};
    MediationAdEvents interstitial{"interstitial"};
    MediationAdEvents rewarded{"rewarded"};
    MediationAdEvents banner{"banner"};
    MediationAdEvents mrec{"mrec"};
    MediationAdEvents rewardedInterstitial{"rewarded interstitial"};
    MediationAdEvents crossPromo{"cross-promotion"};
};

}  // namespace quill
