#pragma once
#include "engine/scene/GameObject.h"

namespace quill {

class SimulatedAdNetwork;

// The simulated network's ads on screen in the windowed game, made of engine UI at run time
// (a canvas above every other, kept across scene loads): the full-screen test ad with its
// countdown, then a close button (a rewarded ad shows its reward granted first), and the
// banners and medium rectangles at their positions while visible. Sync runs once per frame
// from the network's clock; headless it is never called and the ads close by themselves.
class SimulatedAdView {
public:
    static void Sync(SimulatedAdNetwork& network);
    // The overlay's root, if made (tests).
    static GameObject* root();

    static constexpr int kSortingOrder = 32000;
    static constexpr const char* kRootName = "SimulatedAdOverlay";
};

}  // namespace quill
