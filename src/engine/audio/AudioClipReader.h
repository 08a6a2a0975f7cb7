#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace quill {

// Reads the clip files under content/audio/: a JSON description the synthesiser turns into
// samples, or a 16-bit (or 8-bit) PCM .wav. Errors are ContentError naming the file and field.
//   { "sampleRate": 22050, "channels": 1,
//     "tones": [ { "wave": "sine", "seconds": 0.08, "tone": 988, "endTone": 1319,
//                  "gain": 0.5, "attack": 0.005, "release": 0.02 } ] }
class AudioClipReader {
public:
    static AudioClipPtr ReadDescription(const std::filesystem::path& file, const std::string& name);
    static AudioClipPtr ReadWav(const std::filesystem::path& file, const std::string& name);
};

}  // namespace quill
