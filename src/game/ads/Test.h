#pragma once
#include "engine/scene/Component.h"

namespace quill {

// A scene probe for trying the placements: it logs when its scene starts and when its button
// asks for an interstitial; the rewarded operations are placeholders of the test scene's
// buttons and do nothing.
class Test : public Behaviour {
public:
    void Start() override;
    void ShowInter();
    void showRewardedVideoAd();
    void onRewardedVideoCompleted();
};

}  // namespace quill
