/*
 * Ties the medium rectangle ad to its object's enabled state. Enabling reads a flag from
 * ConfigManager, whose `_instance` must be set by then; disabling does not consult it.
 */
#include "game/ads/MrecOnEnable.h"

#include "engine/core/Debug.h"
#include "game/ads/ConfigManager.h"
#include "kit/ads/VornixMax.h"

namespace quill {

void MrecOnEnable::OnEnable() {
    if (!ConfigManager::_instance->HideBanner) {
        Debug::Log("Hide banner ShowMrec");
        VornixMax::HideBannerAd();
    }
    VornixMax::ShowMRecAd();
}

void MrecOnEnable::OnDisable() {
    VornixMax::HideMRecAd();
    VornixMax::ShowBannerAd();
}

namespace {
Registration<MrecOnEnable, Behaviour> mrecOnEnableType("MrecOnEnable", [](auto&) {});
}  // namespace

}  // namespace quill
