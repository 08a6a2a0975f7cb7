#pragma once
#include "engine/scene/Component.h"

namespace quill {

// The medium rectangle while its object is up. Unless the gateway's `HideBanner` says the two
// may share the screen, the bottom banner makes way first; on the way down the bottom banner is
// asked back in every case.
class MrecOnEnable : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace quill
