/*
 * Turns voices into SDL_mixer channels. Play rounds the pitch to a step, gets a converted chunk
 * from the cache, starts it on a free channel and records the voice in owner_. Later calls find
 * the voice by id, change its stored state and let Apply push that state to the channel. The mixer
 * reuses channels once a sound ends, so a channel is touched only after Owns confirms that the
 * voice still has it.
 */
#include "engine/audio/sdl/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/scene/Object.h"

namespace quill {

namespace {

constexpr int kStartChannels = 32;
constexpr float kPitchSteps = 64;  // pitch resolution of the converted chunks
constexpr int kDeviceRate = 44100;

// Scales 0..1 to the mixer's 0..128, clamping first; 0.5 becomes 64.
int MixVolume(float v) {
    return int(std::lround(Mathf::Clamp01(v) * MIX_MAX_VOLUME));
}

// On failure the reason is copied to `why` and the audio subsystem is shut down again, so a second
// attempt really starts afresh and can pick another driver.
bool OpenMixer(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    // Rate and channel count may differ from the request, so Open asks for the real ones. The
    // sample format may not change, which is why chunks can always be 16-bit.
    if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open() {
    std::string why;
    if (!OpenMixer(why)) {
        Debug::Log("audio: no sound device (" + why + "); mixing to the silent driver");
        // SDL reads this hint when the audio subsystem starts, so it must be set before the second
        // OpenMixer.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        std::string dummyWhy;
        if (!OpenMixer(dummyWhy)) {
            Debug::LogWarning("audio: cannot open the mixer (" + why +
                              "; dummy driver: " + dummyWhy + "); sounds are recorded, not played");
            return nullptr;
        }
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    Mix_AllocateChannels(kStartChannels);
    Debug::Log(std::string("audio: ") + SDL_GetCurrentAudioDriver() + ", " + std::to_string(freq) +
               " Hz, " + std::to_string(channels) + " channels");
    return std::make_unique<SdlMixerAudioBackend>(freq, channels);
}

SdlMixerAudioBackend::SdlMixerAudioBackend(int frequency, int channels)
    : frequency_(frequency), channels_(channels) {
    // An argument of -1 only asks for the current channel count. An owner of 0 means that no voice
    // holds the channel.
    owner_.assign(size_t(std::max(0, Mix_AllocateChannels(-1))), 0);
}

// The order matters: channels stop before their chunks are freed, and chunks are freed before the
// mixer closes. The last call balances the SDL_InitSubSystem in OpenMixer.
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerAudioBackend::PitchStep(float pitch) {
    // Reverse play is not a mixer feature; a stopped pitch still needs a finite chunk.
    const float p = std::max(1.0f / kPitchSteps, std::fabs(pitch));
    // Pitch 1 gives 64 and 1.5 gives 96; 0 gives 1. Pitches that round to the same step share one
    // chunk.
    return std::max(1, int(std::lround(p * kPitchSteps)));
}

std::vector<int16_t> SdlMixerAudioBackend::Convert(const AudioClip& clip, int frequency,
                                                   int channels, float pitch) {
    const int inCh = std::max(1, clip.channels());
    const size_t inFrames = clip.pcm().size() / size_t(inCh);
    // Source frames per output frame. A 22050 Hz clip at pitch 1 on a 44100 Hz device gives 0.5,
    // so 100 frames become floor(99 / 0.5) + 1 = 199.
    const double step = double(clip.frequency()) * std::fabs(pitch) / double(frequency);
    if (inFrames == 0 || step <= 0 || channels <= 0) return {};
    const size_t outFrames = size_t(std::floor(double(inFrames - 1) / step)) + 1;
    const std::vector<int16_t>& in = clip.pcm();
    std::vector<int16_t> out(outFrames * size_t(channels));
    for (size_t j = 0; j < outFrames; ++j) {
        const double at = double(j) * step;
        const size_t i0 = std::min(size_t(at), inFrames - 1);
        // The last frame has no successor, so it is blended with itself instead of reading past
        // the end.
        const size_t i1 = std::min(i0 + 1, inFrames - 1);
        const double t = at - double(i0);
        for (int c = 0; c < channels; ++c) {
            const int src = std::min(c, inCh - 1);
            const double a = in[i0 * size_t(inCh) + size_t(src)];
            const double b = in[i1 * size_t(inCh) + size_t(src)];
            // A blend of two 16-bit samples lies between them, so it cannot overflow.
            out[j * size_t(channels) + size_t(c)] = int16_t(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

// Returns the cached chunk for this clip and step, or converts and caches a new one. The key holds
// a bare address, which a later clip may reuse, so the weak pointer decides whether an entry still
// belongs to a living clip. Returns nullptr, with nothing cached, when the mixer refuses the
// chunk.
Mix_Chunk* SdlMixerAudioBackend::ChunkFor(const AudioClipPtr& clip, int step) {
    const ChunkKey key{clip.get(), step};
    if (auto it = chunks_.find(key); it != chunks_.end()) {
        if (!it->second.clip.expired()) return it->second.chunk;
        Mix_FreeChunk(it->second.chunk);  // a new clip where an old one was
        chunks_.erase(it);
    }
    Chunk c;
    c.clip = clip;
    c.pcm = Convert(*clip, frequency_, channels_, float(step) / kPitchSteps);
    // A clip without samples becomes one silent frame, so the mixer still gets a buffer.
    if (c.pcm.empty()) c.pcm.assign(size_t(channels_), 0);
    // The mixer keeps this pointer and copies nothing, so pcm must stay unchanged for as long as
    // the chunk is used.
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()),
                                Uint32(c.pcm.size() * sizeof(int16_t)));
    if (!c.chunk) {
        Debug::LogError("audio: clip '" + clip->name() + "' cannot be mixed: " + Mix_GetError());
        return nullptr;
    }
    // The vector's buffer does not move when the Chunk is moved into the map.
    return (chunks_[key] = std::move(c)).chunk;
}

// If voice 5 runs out on channel 3 and voice 9 is started there, owner_[3] becomes 9. Voice 5
// still remembers channel 3, but this test keeps its later calls from disturbing voice 9.
bool SdlMixerAudioBackend::Owns(const VoiceState& v, uint64_t id) const {
    return v.channel >= 0 && size_t(v.channel) < owner_.size() && owner_[v.channel] == id;
}

// Brings the channel in line with the stored state. Volume is set each time because a mixer
// channel keeps the volume of its previous sound. The voice's own pause and the listener's are
// combined here, so lifting one does not resume a voice the other still holds.
void SdlMixerAudioBackend::Apply(uint64_t id, VoiceState& v) {
    if (!Owns(v, id)) return;
    Mix_Volume(v.channel, MixVolume(v.volume));
    const bool hold = v.paused || (listenerPaused_ && !v.ignoresListenerPause);
    if (hold)
        Mix_Pause(v.channel);
    else if (Mix_Paused(v.channel))
        Mix_Resume(v.channel);
}

// Frees chunks whose clip is gone, unless a channel is still playing them. Voices hold their clips
// strongly, so a clip cannot expire while a voice in voices_ uses it.
void SdlMixerAudioBackend::Sweep() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool inUse = false;
        for (size_t ch = 0; ch < owner_.size() && !inUse; ++ch)
            inUse = Mix_Playing(int(ch)) && Mix_GetChunk(int(ch)) == it->second.chunk;
        if (it->second.clip.expired() && !inUse) {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlMixerAudioBackend::Play(const Voice& voice) {
    if (!voice.clip) return;
    Sweep();
    VoiceState v;
    v.clip = voice.clip;
    v.step = PitchStep(voice.pitch);
    v.volume = voice.volume;
    v.loop = voice.loop;
    // Read once, when the voice starts; later changes to the source's flag do not reach this
    // voice. If no source is found, the voice obeys the listener's pause.
    if (auto* src = dynamic_cast<AudioSource*>(Object::FindById(voice.source)))
        v.ignoresListenerPause = src->ignoreListenerPause;
    Mix_Chunk* chunk = ChunkFor(v.clip, v.step);
    if (!chunk) return;
    int ch = Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
    if (ch < 0) {
        // Every channel busy: make more rather than drop the sound.
        Mix_AllocateChannels(int(owner_.size()) * 2);
        // owner_ grows with the mixer, for example from 32 to 64 channels, and the new slots start
        // out free.
        owner_.resize(owner_.size() * 2, 0);
        ch = Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
    }
    if (ch < 0) {
        Debug::LogWarning("audio: clip '" + v.clip->name() + "' not played: " + Mix_GetError());
        return;
    }
    if (size_t(ch) >= owner_.size()) owner_.resize(size_t(ch) + 1, 0);
    owner_[ch] = voice.id;
    v.channel = ch;
    // The state is stored before Apply runs, so a voice started during a listener pause is held at
    // once. The entry, and with it the clip, stays until Stop, even after the sound has run out.
    Apply(voice.id, voices_[voice.id] = std::move(v));
}

void SdlMixerAudioBackend::Stop(uint64_t id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (Owns(it->second, id)) {
        Mix_HaltChannel(it->second.channel);
        owner_[it->second.channel] = 0;
    }
    voices_.erase(it);
}

void SdlMixerAudioBackend::Pause(uint64_t id) {
    if (auto it = voices_.find(id); it != voices_.end()) {
        it->second.paused = true;
        Apply(id, it->second);
    }
}

void SdlMixerAudioBackend::Resume(uint64_t id) {
    if (auto it = voices_.find(id); it != voices_.end()) {
        it->second.paused = false;
        Apply(id, it->second);
    }
}

void SdlMixerAudioBackend::SetVolume(uint64_t id, float volume) {
    if (auto it = voices_.find(id); it != voices_.end()) {
        it->second.volume = volume;
        Apply(id, it->second);
    }
}

void SdlMixerAudioBackend::SetPitch(uint64_t id, float pitch) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    VoiceState& v = it->second;
    const int step = PitchStep(pitch);
    // An unchanged step returns early, so a tiny change, such as 1 to 1.005 (both step 64), does
    // not restart the loop.
    if (step == v.step || !v.loop || !Owns(v, id)) return;
    // Fetched before the halt, so if the conversion fails the voice goes on at its old pitch.
    Mix_Chunk* chunk = ChunkFor(v.clip, step);
    if (!chunk) return;
    v.step = step;
    Mix_HaltChannel(v.channel);
    // Restarts on the same channel, so owner_ stays right. If that fails, the voice gives up the
    // channel and stays silent.
    if (Mix_PlayChannel(v.channel, chunk, -1) < 0) {
        owner_[v.channel] = 0;
        v.channel = -1;
        return;
    }
    // Restarting clears the channel's pause, so a held voice has to be paused again.
    Apply(id, v);
}

void SdlMixerAudioBackend::SetListener(float volume, bool paused) {
    Mix_MasterVolume(MixVolume(volume));
    listenerPaused_ = paused;
    // The master volume needs no work per voice, but each one must weigh the new pause against its
    // own state.
    for (auto& [id, v] : voices_) Apply(id, v);
}

bool SdlMixerAudioBackend::IsSounding(uint64_t id) const {
    auto it = voices_.find(id);
    if (it == voices_.end() || !Owns(it->second, id)) return false;
    // Mix_Playing also counts paused channels, hence the second test.
    return Mix_Playing(it->second.channel) && !Mix_Paused(it->second.channel);
}

}  // namespace quill
