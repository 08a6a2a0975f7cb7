/*
 * Flips the listener's global pause flag on each call and registers the toggle under its name with
 * the component system.
 */
#include "game/social/AudioController.h"

#include "engine/audio/AudioListener.h"

namespace quill {

void AudioController::ToggleAudio() {
    AudioListener::pause = !AudioListener::pause;
}

namespace {
Registration<AudioController, Behaviour> audioControllerType("AudioController", [](auto& t) {
    t.Method("ToggleAudio", &AudioController::ToggleAudio);
});
}  // namespace

}  // namespace quill
