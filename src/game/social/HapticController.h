#pragma once
#include "engine/scene/Component.h"

namespace quill {

// The settings panel's vibration switch. Not stored: every new panel starts with it on.
class HapticController : public Behaviour {
public:
    bool IsEnable() const { return isEnable_; }
    void SetIsEnable(bool on) { isEnable_ = on; }
    void ToggleVibrations() { isEnable_ = !isEnable_; }

private:
    bool isEnable_ = true;
};

}  // namespace quill
