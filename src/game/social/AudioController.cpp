/*
 * Turns all sound on or off through one shared flag, AudioListener::pause. The button flips the
 * flag, stores it and redraws the label; start-up loads it back; enabling the panel only redraws.
 */
#include "game/social/AudioController.h"

#include "engine/audio/AudioListener.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "packages/localization/Localize.h"

namespace quill {

void AudioController::OnEnable() {
    ShowState();
}

void AudioController::ToggleAudio() {
    // Flipped first, because the stored value and the label are both taken from the new state.
    AudioListener::pause = !AudioListener::pause;
    PlayerPrefs::SetInt(kSoundOffKey, AudioListener::pause ? 1 : 0);
    ShowState();
}

void AudioController::ShowState() {
    // Through the label's Localize, so the state reads in the current language.
    if (Text* label = stateLabel.get())
        Localize::Show(*label, AudioListener::pause ? offText : onText);
}

void AudioController::RestoreSoundSetting() {
    // Only a stored 1 pauses; any other value lets sound play.
    AudioListener::pause = PlayerPrefs::GetInt(kSoundOffKey) == 1;
}

namespace {
Registration<AudioController, Behaviour> audioControllerType("AudioController", [](auto& t) {
    t.Field("stateLabel", &AudioController::stateLabel);
    t.Field("onText", &AudioController::onText);
    t.Field("offText", &AudioController::offText);
    t.Method("ToggleAudio", &AudioController::ToggleAudio);
    t.Method("ShowState", &AudioController::ShowState);
});
}  // namespace

}  // namespace quill
