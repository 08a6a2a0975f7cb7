#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/script/TypeInfo.h"

namespace quill {

// A sound the game can play. Every clip is made by the project itself: synthesised from a
// description in content/audio/<name>.json, read from content/audio/<name>.wav, or built in
// code. Clips are immutable and shared by name, so components hold them by pointer and content
// names them by text.
class AudioClip {
public:
    // 16-bit PCM, channels interleaved.
    AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency);

    const std::string& name() const { return name_; }
    float length() const;  // seconds
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  // samples per second, per channel
    int samples() const;                          // per channel
    const std::vector<int16_t>& pcm() const { return pcm_; }

    enum class Wave { Silence, Sine, Square, Triangle, Saw, Noise };
    // A plain tone, registered under `name` (replacing any earlier clip of that name).
    static std::shared_ptr<const AudioClip> Synth(const std::string& name, Wave wave, float seconds,
                                                  float tone = 440, int frequency = 22050);
    // Registers a clip made in code under its name and returns it.
    static std::shared_ptr<const AudioClip> Add(std::shared_ptr<const AudioClip> clip);
    // A registered clip, else content/audio/<name>.json or .wav (read once and kept), else
    // nullptr. Throws ContentError when the file exists but is broken.
    static std::shared_ptr<const AudioClip> Load(const std::string& name);
    static void ClearCache();

private:
    std::string name_;
    std::vector<int16_t> pcm_;
    int channels_;
    int frequency_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Clip fields are written in content as the clip's name.
template <>
struct ValueTraits<AudioClipPtr> {
    static FieldType Type() { return {FieldType::Kind::String}; }
    static Value To(const AudioClipPtr& clip) {
        return clip ? Value::String(clip->name()) : Value();
    }
    static void From(const Value& v, AudioClipPtr& out, const std::string& field);
};

}  // namespace quill
