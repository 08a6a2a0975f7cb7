#pragma once
#include "engine/scene/Component.h"

namespace quill {

// The left side banner while its object is up, when the gateway's
// `ShowLeftRightBanner` allows side banners; it is hidden on the way down whatever the switch
// says, so a banner shown before the switch changed never stays behind.
class LeftBannerOnEnable : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace quill
