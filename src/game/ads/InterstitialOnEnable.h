#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace quill {

// Asks the gateway for an interstitial (static or regular) whenever its object becomes active;
// the gateway's pacing and readiness decide whether one appears.
class InterstitialOnEnable : public Behaviour {
public:
    bool Intersitialstatic = false;

    void OnEnable() override;
    // An ad callback that only logs; nothing hands it to the wrapper.
    void InterstitialCallBack(const std::string& status, const std::string& argString, int argInt);
};

}  // namespace quill
