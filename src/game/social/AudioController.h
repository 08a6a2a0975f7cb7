#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class Text;

// The settings panel's sound button: each press pauses every sound or lets it play again (the
// listener's global pause). The choice is kept in the player's prefs, so it holds in the next
// run too, and `stateLabel` shows it.
class AudioController : public Behaviour {
public:
    // 1 while the player has the sound off.
    static constexpr const char* kSoundOffKey = "SoundOff";

    Ref<Text> stateLabel;
    std::string onText = "Sound: On";
    std::string offText = "Sound: Off";

    void OnEnable() override;
    void ToggleAudio();
    // The label says what is in force now.
    void ShowState();
    // At start-up: the sound as the player left it.
    static void RestoreSoundSetting();
};

}  // namespace quill
