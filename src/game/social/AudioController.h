#pragma once
#include "engine/scene/Component.h"

namespace quill {

// The settings panel's sound button: each press pauses every sound or lets it play again
// (the listener's global pause).
class AudioController : public Behaviour {
public:
    void ToggleAudio();
};

}  // namespace quill
