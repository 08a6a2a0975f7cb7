#pragma once
#include "engine/scene/Component.h"

namespace quill {

// Keeps the bottom banner and the medium rectangle off the screen while its object is up (it
// sits on the ad-loading panel), and puts back what it took down. It acts only while the
// gateway's `ShowAdLoadingPanel` is set. Side banners are left alone.
class DisableAds : public Behaviour {
public:
    // What was showing when this component hid it.
    bool isBannerOn = false;
    bool isMrecOn = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace quill
