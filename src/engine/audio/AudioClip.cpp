/*
 * Holds decoded samples and a registry that shares one clip per name. Clips enter it from code
 * through Synth and Add, or from disk on the first Load, and content values reach Load through
 * ValueTraits. Load asks the registry first, so a clip made in code wins over a file of the same
 * name.
 */
#include "engine/audio/AudioClip.h"

#include <map>
#include <stdexcept>

#include "engine/audio/AudioClipReader.h"
#include "engine/audio/AudioSynth.h"
#include "engine/scene/ContentLoader.h"

namespace quill {

namespace {
std::map<std::string, AudioClipPtr>& registry() {
    static std::map<std::string, AudioClipPtr> clips;
    return clips;
}
}  // namespace

// Raising both counts to at least 1 keeps samples() and length() from dividing by zero.
AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency)
    : name_(std::move(name)),
      pcm_(std::move(pcm)),
      channels_(channels < 1 ? 1 : channels),
      frequency_(frequency < 1 ? 1 : frequency) {}

// Counts whole frames: 5 values in stereo give 2. At 22050 Hz, 11025 frames last 0.5 seconds.
int AudioClip::samples() const {
    return int(pcm_.size() / size_t(channels_));
}

float AudioClip::length() const {
    return float(samples()) / float(frequency_);
}

AudioClipPtr AudioClip::Synth(const std::string& name, Wave wave, float seconds, float tone,
                              int frequency) {
    AudioSynth synth(frequency);
    AudioSynth::Tone t;
    t.wave = wave;
    t.seconds = seconds;
    t.tone = tone;
    synth.Append(t);
    return Add(std::make_shared<AudioClip>(name, synth.Take(1), 1, frequency));
}

// Replacing a name affects later lookups only; components holding the earlier clip keep it. Null
// is handed back unregistered.
AudioClipPtr AudioClip::Add(AudioClipPtr clip) {
    if (clip) registry()[clip->name()] = clip;
    return clip;
}

AudioClipPtr AudioClip::Load(const std::string& name) {
    auto& clips = registry();
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    // Clip names are names inside content/audio, never a way out of it.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return nullptr;
    const auto dir = ContentLoader::ContentRoot() / "audio";
    AudioClipPtr clip;
    if (auto file = dir / (name + ".json"); std::filesystem::exists(file))
        clip = AudioClipReader::ReadDescription(file, name);
    else if (auto wav = dir / (name + ".wav"); std::filesystem::exists(wav))
        clip = AudioClipReader::ReadWav(wav, name);
    // A miss is not remembered, so a file added later is found by the next Load.
    if (clip) clips[name] = clip;
    return clip;
}

void AudioClip::ClearCache() {
    registry().clear();
}

void ValueTraits<AudioClipPtr>::From(const Value& v, AudioClipPtr& out, const std::string& field) {
    if (v.kind == Value::Kind::Null || (v.kind == Value::Kind::String && v.s.empty())) {
        out = nullptr;
        return;
    }
    if (v.kind != Value::Kind::String) ThrowValueMismatch(field, "an audio clip name", v);
    // `out` is assigned only after the lookup succeeds, so a failed conversion leaves the field as
    // it was.
    AudioClipPtr clip = AudioClip::Load(v.s);
    if (!clip)
        throw std::invalid_argument("no audio clip \"" + v.s + "\" (audio/" + v.s +
                                    ".json or .wav)");
    out = std::move(clip);
}

}  // namespace quill
