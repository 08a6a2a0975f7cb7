/*
 * Hides the showing ads on enable and restores them on disable, with two flags carrying the state
 * between the calls; a gateway must already exist.
 */
#include "game/ads/DisableAds.h"

#include "game/ads/ConfigManager.h"
#include "kit/ads/VornixMax.h"

namespace quill {

void DisableAds::OnEnable() {
    if (!ConfigManager::_instance->ShowAdLoadingPanel) return;
    isBannerOn = VornixMax::isBannerShowing();
    isMrecOn = VornixMax::isMRecShowing();
    if (isBannerOn) VornixMax::HideBannerAd();
    if (isMrecOn) VornixMax::HideMRecAd();
}

void DisableAds::OnDisable() {
    if (!ConfigManager::_instance->ShowAdLoadingPanel) return;
    if (isMrecOn) VornixMax::ShowMRecAd();
    if (isBannerOn) VornixMax::ShowBannerAd();
    // Cleared so that a later OnDisable, whose OnEnable returned early, restores nothing.
    isBannerOn = false;
    isMrecOn = false;
}

namespace {
Registration<DisableAds, Behaviour> disableAdsType("DisableAds", [](auto& t) {
    t.Field("isBannerOn", &DisableAds::isBannerOn);
    t.Field("isMrecOn", &DisableAds::isMrecOn);
});
}  // namespace

}  // namespace quill
