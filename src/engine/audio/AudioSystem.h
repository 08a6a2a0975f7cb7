#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace quill {

class AudioSource;

// Keeps the time of every sounding voice and talks to the backend. Audio runs on real time,
// like a mixer: time scale does not slow it, the listener's pause freezes it. Once per frame
// (the Input phase, so the frame's real time has just advanced) voices move on by the
// frame's unscaled time times their pitch; voices started this frame wait for the next one.
class AudioSystem {
public:
    static AudioSystem& Get();

    AudioBackend& backend() { return *backend_; }
    // Replaces the backend (the recorder by default); returns the new one.
    AudioBackend* SetBackend(std::unique_ptr<AudioBackend> backend);

    uint64_t NewVoiceId() { return nextVoice_++; }
    // Sources with voices are stepped each frame until they fall silent.
    void Track(AudioSource* source);
    void Untrack(AudioSource* source);
    size_t trackedCount() const { return tracked_.size() - holes_; }

private:
    AudioSystem();
    void Step();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> tracked_;  // nullptr = removed while stepping
    size_t holes_ = 0;
    uint64_t nextVoice_ = 1;
    float sentVolume_ = 1;
    bool sentPause_ = false;
};

}  // namespace quill
