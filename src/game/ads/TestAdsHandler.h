#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/script/Routine.h"

namespace quill {

// Buttons of the ads test scene: banners (`state` picks bottom 0, left 1 or right 2), the
// medium rectangle, an interstitial straight from the wrapper (no pacing), the mediation
// debugger and a rewarded video that waits until one is loaded. At start-up it sends a start,
// a complete and a fail progression event for `level`.
class TestAdsHandler : public Behaviour {
public:
    std::string level = "0";
    std::string sublevel = "0";
    int32_t state = 0;

    void Start() override;

    void ShowBanner();
    // Hides the banner `state` picks, then moves on to the next (2 wraps to 0).
    void HideBanner();
    void ShowMrec();
    void HideMrec();
    void ShowInterstitial();
    void ShowMediationDebugger();
    void ShowRewardedVideo();
    // Polls once a second of game time until a rewarded video is loaded, then shows it.
    Routine LoadingwaitRewarded();

    void InterstitialCallBack(const std::string& status, const std::string& argString, int argInt);
    void RewardedCallBack(const std::string& status, const std::string& argString, int argInt);
};

}  // namespace quill
