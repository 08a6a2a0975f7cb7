#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Vector3.h"

namespace quill {

// What actually makes sound: the headless recorder, or a mixer in the windowed build. The
// engine keeps every voice's time itself and tells the backend when a voice starts, changes
// and ends, so `isPlaying` means the same whichever backend runs.
class AudioBackend {
public:
    struct Voice {
        uint64_t id = 0;
        uint64_t source = 0;  // instance id of the AudioSource
        AudioClipPtr clip;
        float volume = 1;  // the source's volume times the one-shot scale; 0 when muted
        float pitch = 1;
        bool loop = false;
        float spatialBlend = 0;
        Vector3 position;
    };

    virtual ~AudioBackend() = default;
    virtual void Play(const Voice& voice) = 0;
    // Also sent when a voice reaches its end, so a mixer that drifted stops in step.
    virtual void Stop(uint64_t voice) = 0;
    virtual void Pause(uint64_t voice) = 0;
    virtual void Resume(uint64_t voice) = 0;
    virtual void SetVolume(uint64_t voice, float volume) = 0;
    virtual void SetPitch(uint64_t voice, float pitch) = 0;
    // The global listener: master volume 0..1 and the pause of every source that heeds it.
    virtual void SetListener(float volume, bool paused) = 0;
};

}  // namespace quill
