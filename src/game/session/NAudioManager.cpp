/*
 * Plays interface sounds through one audio source that survives scene changes. Awake publishes the
 * manager as Instance, and the public calls each hand their own clip to PlayOnce.
 */
#include "game/session/NAudioManager.h"

#include "engine/scene/World.h"

namespace quill {

void NAudioManager::Awake() {
    // A later copy replaces the earlier one here without destroying it.
    Instance = this;
    // Keeps the whole game object, so whatever else sits on it survives scene loads too.
    DontDestroyOnLoad(gameObject());
}

// The one place that touches audioSource, which must be assigned. A one-shot does not stop clips
// already playing, so quick button presses overlap.
void NAudioManager::PlayOnce(const AudioClipPtr& clip) {
    audioSource->PlayOneShot(clip);
}

void NAudioManager::PlayNextButtonAudio() {
    PlayOnce(nextButtonAudioClip);
}

void NAudioManager::PlayBackButtonAudio() {
    PlayOnce(backButtonAudioClip);
}

void NAudioManager::PlayGenaralAudio() {
    PlayOnce(generalAudioClip);
}

void NAudioManager::PlayEventSuccessAudio() {
    PlayOnce(eventSuccessAudioClip);
}

void NAudioManager::PlayDialogOpeningAudio() {
    PlayOnce(dialogOpeningAudio);
}

void NAudioManager::PlayDialogClosingAudio() {
    PlayOnce(dialogClosingAudio);
}

void NAudioManager::CoinCollected() {
    PlayOnce(coinCollectedAudioClip);
}

namespace {
Registration<NAudioManager, Behaviour> nAudioManagerType("NAudioManager", [](auto& t) {
    // LateCall::StaticInstance looks for a static field of exactly this name, so renaming it or
    // making it per-object would hide the manager from such callers.
    t.StaticField("Instance", &NAudioManager::Instance);
    t.Field("audioSource", &NAudioManager::audioSource);
    t.Field("nextButtonAudioClip", &NAudioManager::nextButtonAudioClip);
    t.Field("backButtonAudioClip", &NAudioManager::backButtonAudioClip);
    t.Field("generalAudioClip", &NAudioManager::generalAudioClip);
    t.Field("eventSuccessAudioClip", &NAudioManager::eventSuccessAudioClip);
    t.Field("dialogOpeningAudio", &NAudioManager::dialogOpeningAudio);
    t.Field("dialogClosingAudio", &NAudioManager::dialogClosingAudio);
    t.Field("coinCollectedAudioClip", &NAudioManager::coinCollectedAudioClip);
    t.Method("PlayNextButtonAudio", &NAudioManager::PlayNextButtonAudio);
    t.Method("PlayBackButtonAudio", &NAudioManager::PlayBackButtonAudio);
    t.Method("PlayGenaralAudio", &NAudioManager::PlayGenaralAudio);
    t.Method("PlayEventSuccessAudio", &NAudioManager::PlayEventSuccessAudio);
    t.Method("PlayDialogOpeningAudio", &NAudioManager::PlayDialogOpeningAudio);
    t.Method("PlayDialogClosingAudio", &NAudioManager::PlayDialogClosingAudio);
    t.Method("CoinCollected", &NAudioManager::CoinCollected);
});
}  // namespace

}  // namespace quill
