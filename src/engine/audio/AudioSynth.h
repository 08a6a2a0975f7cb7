#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace quill {

// Makes the game's sounds from short descriptions: tones and noise with a linear pitch glide
// and an attack/release envelope, appended one after another. Noise comes from a fixed-seed
// generator, so a description always yields the same samples.
class AudioSynth {
public:
    struct Tone {
        AudioClip::Wave wave = AudioClip::Wave::Sine;
        float seconds = 0.1f;
        float tone = 440;    // Hz at the start
        float endTone = -1;  // Hz at the end; < 0 keeps `tone`
        float gain = 0.5f;   // 0..1 of full scale
        float attack = 0.005f;
        float release = 0.02f;
    };

    explicit AudioSynth(int frequency = 22050) : frequency_(frequency) {}
    void Append(const Tone& tone);
    // Mono samples made so far, repeated for each channel.
    std::vector<int16_t> Take(int channels);

private:
    float NextNoise();

    int frequency_;
    uint32_t noise_ = 0x1234567u;
    std::vector<int16_t> mono_;
};

}  // namespace quill
