/*
 * Decodes audio files into clips of 16-bit samples. ReadDescription checks a JSON recipe field by
 * field and appends its tones, in list order, to one synthesiser; ReadWav walks the chunks of a
 * RIFF file held whole in memory. Both create the clip as their last step, so an error leaves no
 * partial clip, and both leave registering it to the caller.
 */
#include "engine/audio/AudioClipReader.h"

#include <fstream>
#include <iterator>
#include <set>

#include "engine/audio/AudioSynth.h"
#include "engine/scene/ContentLoader.h"

namespace quill {

namespace {

using json = nlohmann::json;

// The order must match AudioClip::Wave, since ReadTone casts the position: "square" is at 2,
// Wave::Square.
const char* const kWaves[] = {"silence", "sine", "square", "triangle", "saw", "noise"};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ContentError(where + ": " + what);
}

// Both limits are inclusive and are compared as double, before the value is narrowed to float. The
// fallback is returned without a range check.
float Number(const json& j, const char* key, float fallback, float lo, float hi,
             const std::string& where) {
    if (!j.contains(key)) return fallback;
    const json& v = j[key];
    if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
        Fail(where, std::string("\"") + key + "\" must be a number from " + std::to_string(lo) +
                        " to " + std::to_string(hi));
    return v.get<float>();
}

AudioSynth::Tone ReadTone(const json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
    static const std::set<std::string> keys = {"wave", "seconds", "tone",   "endTone",
                                               "gain", "attack",  "release"};
    for (auto& [k, v] : j.items())
        if (!keys.count(k)) Fail(where, "unknown key \"" + k + "\"");
    AudioSynth::Tone t;
    if (j.contains("wave")) {
        // A value that is not text becomes "", which matches no entry and so ends in the same
        // error as an unknown wave.
        std::string wave = j["wave"].is_string() ? j["wave"].get<std::string>() : "";
        bool found = false;
        for (int i = 0; i < int(std::size(kWaves)); ++i)
            if (wave == kWaves[i]) {
                t.wave = AudioClip::Wave(i);
                found = true;
            }
        if (!found)
            Fail(where, "\"wave\" must be one of silence, sine, square, triangle, saw, noise");
    }
    t.seconds = Number(j, "seconds", t.seconds, 0, 600, where);
    t.tone = Number(j, "tone", t.tone, 0, 20000, where);
    // Falls back to the tone just read, so it must stay below that line: "tone" 988 alone gives an
    // endTone of 988.
    t.endTone = Number(j, "endTone", t.tone, 0, 20000, where);
    t.gain = Number(j, "gain", t.gain, 0, 1, where);
    t.attack = Number(j, "attack", t.attack, 0, 600, where);
    t.release = Number(j, "release", t.release, 0, 600, where);
    return t;
}

// Reads a little-endian number: bytes 0x22 0x56 give 0x5622, or 22050. The uint8_t cast stops a
// signed char from spreading its sign over the higher bits. The caller makes sure the bytes exist.
uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return v;
}

}  // namespace

AudioClipPtr AudioClipReader::ReadDescription(const std::filesystem::path& file,
                                              const std::string& name) {
    const std::string where = ContentLoader::DisplayName(file);
    json doc = ContentLoader::ParseFile(file);
    if (!doc.is_object()) Fail(where, "expected an object with \"tones\"");
    for (auto& [k, v] : doc.items())
        if (k != "sampleRate" && k != "channels" && k != "tones")
            Fail(where, "unknown key \"" + k + "\"");
    const int rate = int(Number(doc, "sampleRate", 22050, 8000, 96000, where));
    const int channels = int(Number(doc, "channels", 1, 1, 2, where));
    if (!doc.contains("tones") || !doc["tones"].is_array() || doc["tones"].empty())
        Fail(where, "\"tones\" must be a list of at least one tone");
    AudioSynth synth(rate);
    for (size_t i = 0; i < doc["tones"].size(); ++i)
        synth.Append(ReadTone(doc["tones"][i], where + ": tones[" + std::to_string(i) + "]"));
    return std::make_shared<AudioClip>(name, synth.Take(channels), channels, rate);
}

AudioClipPtr AudioClipReader::ReadWav(const std::filesystem::path& file, const std::string& name) {
    const std::string where = ContentLoader::DisplayName(file);
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(where, "cannot be read");
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Twelve bytes cover both tags and the size field between them. That size is not consulted;
    // the real file length bounds the loop below.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        Fail(where, "not a RIFF/WAVE file");
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> pcm;
    bool haveData = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = Le(b, at + 4, 4);
        const size_t body = at + 8;
        // Has to precede the branches, whose reads rely on the whole body being in memory.
        if (body + size > b.size()) Fail(where, "chunk \"" + id + "\" runs past the end");
        if (id == "fmt ") {
            // The bit depth occupies bytes 14 and 15 of the body, hence the minimum of 16. Format
            // 1 is uncompressed PCM.
            if (size < 16 || Le(b, body, 2) != 1) Fail(where, "only plain PCM is supported");
            channels = int(Le(b, body + 2, 2));
            rate = int(Le(b, body + 4, 4));
            bits = int(Le(b, body + 14, 2));
            if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate <= 0)
                Fail(where, "needs 1 or 2 channels of 8- or 16-bit samples");
        } else if (id == "data") {
            // `channels` doubles as the sign that "fmt " was seen, since that branch accepts only
            // 1 or 2.
            if (!channels) Fail(where, "\"data\" before \"fmt \"");
            if (bits == 16) {
                // An odd last byte is ignored: a size of 5 yields two samples.
                for (size_t i = 0; i + 1 < size; i += 2) pcm.push_back(int16_t(Le(b, body + i, 2)));
            } else {
                // 8-bit WAV samples are unsigned around 128, so 128 becomes 0, 0 becomes -32768
                // and 255 becomes 32512.
                for (size_t i = 0; i < size; ++i)
                    pcm.push_back(int16_t((int(uint8_t(b[body + i])) - 128) << 8));
            }
            haveData = true;
        }
        // RIFF pads chunks to an even length: a 5-byte body advances by 6. This step also skips
        // chunks with other ids.
        at = body + size + (size & 1);
    }
    // Tests the flag rather than the samples, so an empty "data" chunk gives an empty clip.
    if (!haveData) Fail(where, "no \"data\" chunk");
    return std::make_shared<AudioClip>(name, std::move(pcm), channels, rate);
}

}  // namespace quill
