#pragma once
#include <set>
#include <string>
#include <vector>

#include "services/mediation/IMediationService.h"

namespace quill {

// The test double: records every call, answers readiness from `ready`, throws where told, and
// lets the test fire the service's events itself (the events are public), so a test decides
// exactly what the service says and when.
class ScriptedMediationService : public IMediationService {
public:
    // Every call in order, written "Name(arg, ...)", e.g. "LoadInterstitial(inter-1)".
    std::vector<std::string> calls;
    // Ad unit ids that IsInterstitialReady / IsRewardedAdReady report ready. Showing does not
    // change it.
    std::set<std::string> ready;
    // Operation names ("ShowInterstitial", "LoadRewardedAd", "CreateBanner", ...) that throw
    // std::runtime_error after being recorded.
    std::set<std::string> throwing;

    bool consent = false;
    bool ageRestricted = false;
    bool doNotSell = false;
    std::string sdkKey;
    std::string userId;
    bool initialized = false;

    // How many recorded calls start with `prefix` ("ShowBanner(" or "LoadInterstitial(x)").
    size_t Count(const std::string& prefix) const;
    // The recorded calls that start with `prefix`, in order.
    std::vector<std::string> CallsOf(const std::string& prefix) const;

    void SetHasUserConsent(bool consent) override;
    void SetIsAgeRestrictedUser(bool ageRestricted) override;
    void SetDoNotSell(bool doNotSell) override;
    void SetSdkKey(const std::string& sdkKey) override;
    void SetUserId(const std::string& userId) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized; }

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;

    void ShowMediationDebugger() override;

private:
    void Called(const std::string& op, const std::vector<std::string>& args = {});
};

}  // namespace quill
