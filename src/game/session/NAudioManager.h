#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// The app-wide button and dialog sounds. Placed in the first scene and kept across scene loads;
// each copy created takes over `Instance`. Every call plays its clip once on `audioSource`,
// over whatever is playing.
class NAudioManager : public Behaviour {
public:
    static inline Ref<NAudioManager> Instance;

    Ref<AudioSource> audioSource;
    AudioClipPtr nextButtonAudioClip;
    AudioClipPtr backButtonAudioClip;
    AudioClipPtr generalAudioClip;
    AudioClipPtr eventSuccessAudioClip;
    AudioClipPtr dialogOpeningAudio;
    AudioClipPtr dialogClosingAudio;
    AudioClipPtr coinCollectedAudioClip;

    void Awake() override;

    void PlayNextButtonAudio();
    void PlayBackButtonAudio();
    void PlayGenaralAudio();
    void PlayEventSuccessAudio();
    void PlayDialogOpeningAudio();
    void PlayDialogClosingAudio();
    void CoinCollected();

    // The live manager, or nullptr (menus still work in a scene run without the first scene).
    static NAudioManager* Live() { return Instance.get(); }

private:
    void PlayOnce(const AudioClipPtr& clip);
};

}  // namespace quill
