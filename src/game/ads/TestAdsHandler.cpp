/*
 * Passes button presses of a test scene on to the ads wrapper and logs the results it reports.
 * Showing and hiding a banner both read `state`, but only hiding advances it, so a show followed
 * by a hide acts on one placement and the next show uses the following one. A rewarded video goes
 * through a routine that asks for it only once the wrapper says it is ready. The ad callbacks only
 * write to the log.
 */
#include "game/ads/TestAdsHandler.h"

#include "engine/core/Debug.h"
#include "kit/ads/VornixMax.h"
#include "kit/analytics/VornixAnalytics.h"
#include "services/mediation/MediationService.h"

namespace quill {

void TestAdsHandler::Start() {
    for (const char* type : {"Start", "Complete", "Fail"})
        VornixAnalytics::NewProgressionEvent(type, level, "", -1);
}

void TestAdsHandler::ShowBanner() {
    switch (state) {
        case 0:
            VornixMax::ShowBannerAd();
            break;
        case 1:
            VornixMax::ShowLeftBannerAd();
            break;
        case 2:
            VornixMax::ShowRightBannerAd();
            break;
        default:
            break;
    }
}

void TestAdsHandler::HideBanner() {
    switch (state) {
        case 0:
            VornixMax::HideBannerAd();
            break;
        case 1:
            VornixMax::HideLeftBannerAd();
            break;
        case 2:
            VornixMax::HideRightBannerAd();
            break;
        default:
            break;
    }
    // Runs after the switch, so the hide still used the old value: 1 becomes 2, while 2 becomes 3
    // and wraps to 0. A value above 2 hides nothing and also lands on 0.
    ++state;
    if (state > 2) state = 0;
}

void TestAdsHandler::ShowMrec() {
    VornixMax::ShowMRecAd();
}

void TestAdsHandler::HideMrec() {
    VornixMax::HideMRecAd();
}

void TestAdsHandler::ShowInterstitial() {
    // The callback may outlive this component, so it goes through a Ref and drops the result if
    // the component is gone.
    Ref<TestAdsHandler> self(this);
    VornixMax::ShowInterstitial(
        [self](const std::string& status, const std::string& s, int i) {
            if (TestAdsHandler* h = self.get()) h->InterstitialCallBack(status, s, i);
        },
        "", 0);
}

void TestAdsHandler::ShowMediationDebugger() {
    MediationService::Get().ShowMediationDebugger();
}

void TestAdsHandler::ShowRewardedVideo() {
    StartCoroutine(LoadingwaitRewarded());
}

Routine TestAdsHandler::LoadingwaitRewarded() {
    // The wait comes before the check, so even a video that is already loaded shows a second after
    // the press.
    co_await WaitForSeconds(1);
    if (VornixMax::IsRewardedAdReady()) {
        Ref<TestAdsHandler> self(this);
        VornixMax::ShowRewarded(
            [self](const std::string& status, const std::string& s, int i) {
                if (TestAdsHandler* h = self.get()) h->RewardedCallBack(status, s, i);
            },
            "gained", 100);
    } else {
        // Each failed check starts a new run and lets this one end; there is no limit on the
        // number of tries.
        StartCoroutine(LoadingwaitRewarded());
    }
}

void TestAdsHandler::InterstitialCallBack(const std::string& status, const std::string&, int) {
    Debug::Log(status == "success" ? "Success" : "Interstitial Call Back Not Success");
}

void TestAdsHandler::RewardedCallBack(const std::string& status, const std::string&, int) {
    Debug::Log("Success Status " + status);
    // The log line is the whole effect of a finished video here; no balance is changed.
    if (status == "success") Debug::Log("Earned Extra Coins");
}

namespace {
Registration<TestAdsHandler, Behaviour> testAdsHandlerType("TestAdsHandler", [](auto& t) {
    t.Field("level", &TestAdsHandler::level);
    t.Field("sublevel", &TestAdsHandler::sublevel);
    t.Field("state", &TestAdsHandler::state);
    t.Method("ShowBanner", &TestAdsHandler::ShowBanner);
    t.Method("HideBanner", &TestAdsHandler::HideBanner);
    t.Method("ShowMrec", &TestAdsHandler::ShowMrec);
    t.Method("HideMrec", &TestAdsHandler::HideMrec);
    t.Method("ShowInterstitial", &TestAdsHandler::ShowInterstitial);
    t.Method("ShowMediationDebugger", &TestAdsHandler::ShowMediationDebugger);
    t.Method("ShowRewardedVideo", &TestAdsHandler::ShowRewardedVideo);
    t.Method("LoadingwaitRewarded", &TestAdsHandler::LoadingwaitRewarded);
    t.Method("InterstitialCallBack", &TestAdsHandler::InterstitialCallBack);
    t.Method("RewardedCallBack", &TestAdsHandler::RewardedCallBack);
});
}  // namespace

}  // namespace quill
