/*
 * Ties the left banner to its object's active time; the switch is read only on enable, so changing
 * it meanwhile has no effect until the next enable.
 */
#include "game/ads/LeftBannerOnEnable.h"

#include "game/ads/ConfigManager.h"
#include "kit/ads/VornixMax.h"

namespace quill {

void LeftBannerOnEnable::OnEnable() {
    if (ConfigManager::_instance->ShowLeftRightBanner) VornixMax::ShowLeftBannerAd();
}

void LeftBannerOnEnable::OnDisable() {
    VornixMax::HideLeftBannerAd();
}

namespace {
Registration<LeftBannerOnEnable, Behaviour> leftBannerOnEnableType("LeftBannerOnEnable",
                                                                   [](auto&) {});
}  // namespace

}  // namespace quill
