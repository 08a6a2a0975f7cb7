#pragma once
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace quill {

// Plays voices through SDL_mixer, one mixer channel each. Clips are converted to the device's
// rate and channels once per clip and pitch (pitch is a resample, in steps of 1/64), and kept
// while the clip exists. A pitch change restarts a looping voice at the new pitch; a voice that
// plays once keeps the pitch it started with. The listener's volume is the mixer's master
// volume; its pause holds every voice whose source does not ignore it.
class SdlMixerAudioBackend : public AudioBackend {
public:
    // The device's sample rate and channels; SDL_mixer must already be open.
    SdlMixerAudioBackend(int frequency, int channels);
    ~SdlMixerAudioBackend() override;

    // Opens the sound device (the dummy driver when there is no real one, as on CI); nullptr,
    // with the reason logged, when neither opens, so the caller keeps the recorder.
    static std::unique_ptr<SdlMixerAudioBackend> Open();

    void Play(const Voice& voice) override;
    void Stop(uint64_t voice) override;
    void Pause(uint64_t voice) override;
    void Resume(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;
    void SetPitch(uint64_t voice, float pitch) override;
    void SetListener(float volume, bool paused) override;

    // Whether the mixer is sounding the voice now (not paused, not finished).
    bool IsSounding(uint64_t voice) const;
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    size_t cachedChunks() const { return chunks_.size(); }

    // 16-bit PCM of `clip` at `frequency` and `channels`, played `pitch` times faster (linear
    // interpolation; mono is copied to every channel, extra channels are dropped).
    static std::vector<int16_t> Convert(const AudioClip& clip, int frequency, int channels,
                                        float pitch);
    static int PitchStep(float pitch);

private:
    struct Chunk {
        std::weak_ptr<const AudioClip> clip;
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    struct VoiceState {
        int channel = -1;
        int step = 0;
        AudioClipPtr clip;
        float volume = 1;
        bool loop = false;
        bool ignoresListenerPause = false;
        bool paused = false;
    };
    using ChunkKey = std::pair<const AudioClip*, int>;

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip, int step);
    bool Owns(const VoiceState& v, uint64_t id) const;
    void Apply(uint64_t id, VoiceState& v);
    void Sweep();

    int frequency_, channels_;
    std::map<ChunkKey, Chunk> chunks_;
    std::unordered_map<uint64_t, VoiceState> voices_;
    std::vector<uint64_t> owner_;  // mixer channel -> voice on it
    bool listenerPaused_ = false;
};

}  // namespace quill
