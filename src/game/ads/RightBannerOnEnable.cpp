/*
 * Asks for the right banner when its object is enabled, if ConfigManager's flag allows it. The
 * hide request on disabling goes out whatever the flag says, even if it changed in between.
 */
#include "game/ads/RightBannerOnEnable.h"

#include "game/ads/ConfigManager.h"
#include "kit/ads/VornixMax.h"

namespace quill {

void RightBannerOnEnable::OnEnable() {
    if (ConfigManager::_instance->ShowLeftRightBanner) VornixMax::ShowRightBannerAd();
}

void RightBannerOnEnable::OnDisable() {
    VornixMax::HideRightBannerAd();
}

namespace {
Registration<RightBannerOnEnable, Behaviour> rightBannerOnEnableType("RightBannerOnEnable",
                                                                     [](auto&) {});
}  // namespace

}  // namespace quill
