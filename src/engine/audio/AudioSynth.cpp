/*
 * Renders tones sample by sample into one mono 16-bit buffer. Append adds each tone after the last
 * one, and Take copies the buffer out for the wanted number of channels and empties it. Take does
 * not reset the noise state, so noise samples depend on what the same object made before.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace quill {

// Maps the 32-bit state to -1..1. The state must not be zero, or xorshift would yield zero
// forever; a nonzero start never reaches it.
float AudioSynth::NextNoise() {
    // xorshift32: cheap, deterministic, good enough for hiss and engine rumble.
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return float(noise_) / float(UINT32_MAX) * 2.0f - 1.0f;
}

void AudioSynth::Append(const Tone& t) {
    const int n = std::max(0, int(std::lround(double(t.seconds) * frequency_)));
    const float end = t.endTone < 0 ? t.tone : t.endTone;
    const float gain = Mathf::Clamp01(t.gain);
    // At least one sample, so the envelope never divides by zero. 0.005 s at 22050 Hz gives 110
    // samples, the first at 1/110 of full level.
    const int attack = std::max(1, int(t.attack * frequency_));
    const int release = std::max(1, int(t.release * frequency_));
    double phase = 0;  // in cycles
    mono_.reserve(mono_.size() + size_t(n));
    for (int i = 0; i < n; ++i) {
        const float u = n > 1 ? float(i) / float(n - 1) : 0.0f;
        // Adding up the advance per sample keeps the wave continuous while the pitch glides; a
        // steady 441 Hz at 22050 Hz moves 0.02 cycles each time.
        phase += double(Mathf::LerpUnclamped(t.tone, end, u)) / frequency_;
        const double p = phase - std::floor(phase);
        float s = 0;
        switch (t.wave) {
            case AudioClip::Wave::Silence:
                s = 0;
                break;
            case AudioClip::Wave::Sine:
                s = float(std::sin(2.0 * M_PI * p));
                break;
            case AudioClip::Wave::Square:
                s = p < 0.5 ? 1.0f : -1.0f;
                break;
            case AudioClip::Wave::Triangle:
                s = float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
                break;
            case AudioClip::Wave::Saw:
                s = float(2 * p - 1);
                break;
            case AudioClip::Wave::Noise:
                s = NextNoise();
                break;
        }
        // The envelope keeps clicks out of starts and ends.
        const float env = std::min({1.0f, float(i + 1) / attack, float(n - i) / release});
        // Wave, envelope and gain all stay within -1..1, so the product fits int16_t.
        mono_.push_back(int16_t(std::lround(s * env * gain * 32767.0f)));
    }
}

std::vector<int16_t> AudioSynth::Take(int channels) {
    channels = std::max(1, channels);
    std::vector<int16_t> out;
    out.reserve(mono_.size() * size_t(channels));
    for (int16_t s : mono_)
        for (int c = 0; c < channels; ++c) out.push_back(s);
    mono_.clear();
    return out;
}

}  // namespace quill
