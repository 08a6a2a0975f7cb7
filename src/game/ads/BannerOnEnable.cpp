/*
 * Forwards each enable straight to VornixMax, with no pacing, switch check or matching hide.
 */
#include "game/ads/BannerOnEnable.h"

#include "kit/ads/VornixMax.h"

namespace quill {

void BannerOnEnable::OnEnable() {
    VornixMax::ShowBannerAd();
}

namespace {
Registration<BannerOnEnable, Behaviour> bannerOnEnableType("BannerOnEnable", [](auto&) {});
}  // namespace

}  // namespace quill
