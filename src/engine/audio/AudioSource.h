#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace quill {

// Plays clips: one main voice (Play/Stop/Pause, `clip`, `loop`) and any number of one-shots
// laid over it. A voice sounds for its clip's length divided by the pitch, in real time.
// `isPlaying` is true while any voice of the source sounds and it is not paused. A disabled
// or inactive source stops, and cannot be played (a warning says so).
class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` whenever the source becomes enabled
    bool mute = false;
    float spatialBlend = 0;  // 0 = 2D, 1 = fully 3D
    // 3D sources sound at full volume up to minDistance from the listener, then fall off as
    // minDistance / distance (the inverse rolloff), silent past maxDistance.
    float minDistance = 1;
    float maxDistance = 500;
    bool ignoreListenerPause = false;

    ~AudioSource() override;

    void Play();
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1);
    // By clip name: what scene bindings and the runner call as "PlayOneShot".
    void PlayOneShotNamed(const std::string& clipName);
    void Stop();
    void Pause();
    void UnPause();

    bool isPlaying() const { return !paused_ && !voices_.empty(); }
    // Playback position of the main voice in seconds (0 when it is not playing).
    float time() const;
    size_t voiceCount() const { return voices_.size(); }
    // The gain of distance: 1 for 2D sources and without a listener.
    float DistanceGain() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct Voice {
        uint64_t id;
        AudioClipPtr clip;
        double position = 0;  // seconds into the clip
        float scale = 1;
        bool main = false;
        int64_t startFrame = 0;
        float sentVolume = 0;
        float sentPitch = 0;
    };
    bool CanPlay(const AudioClip* c, const char* what) const;
    void StartVoice(AudioClipPtr c, float scale, bool main);
    void StopVoices(bool mainOnly);
    float EffectiveVolume(const Voice& v) const;
    // Moves the voices on by `seconds` of real time; false once nothing sounds.
    bool Advance(double seconds, bool listenerPaused);

    std::vector<Voice> voices_;
    bool paused_ = false;
    bool tracked_ = false;
};

}  // namespace quill
