/*
 * Checks how clips come into being: synthesised from JSON tone lists, read from WAV files, or
 * rejected with a ContentError that names the file and field. Tests write small files into a
 * TempContent, load them by bare name and compare the resulting samples. Because loaded clips are
 * cached by name, the fixture clears that cache around each test. The last tests go through a
 * scene file and then through the real content folder.
 */
#include <filesystem>
#include <ostream>

#include "../scene/TempContent.h"
#include "AudioFixture.h"
#include "engine/audio/AudioSynth.h"
#include "engine/scene/SceneManager.h"

namespace quill::test {
namespace {

class ClipTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // Tests reuse names such as "bad" for different files, so a clip cached by one test must
        // not answer a load in the next.
        AudioClip::ClearCache();
    }
    void TearDown() override {
        // Runs before the base teardown, the reverse of the order in SetUp.
        AudioClip::ClearCache();
        AudioTest::TearDown();
    }
};

// A minimal RIFF/WAVE file of 16-bit samples.
std::string Wav(const std::vector<int16_t>& pcm, int channels, int rate) {
    // Appends the lowest byte first, as RIFF requires, whatever the byte order of the host.
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
        return s;
    };
    std::string data;
    // The cast keeps the two's complement bits: -1000 becomes 64536 and is stored as 18 FC.
    for (int16_t s : pcm) data += le(uint16_t(s), 2);
    std::string fmt = le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate * channels * 2, 4) +
                      le(channels * 2, 2) + le(16, 2);
    // The sizes must agree with the bytes that follow. Eight samples make 16 data bytes and a body
    // of 4 + 8 + 16 + 8 + 16 = 52, which is the size written after "RIFF".
    std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "data" +
                       le(uint32_t(data.size()), 4) + data;
    return "RIFF" + le(uint32_t(body.size()), 4) + body;
}

TEST_F(ClipTest, DescriptionsAreSynthesisedOnceAndShared) {
    TempContent content;
    content.Write("audio/chime.json", R"({"sampleRate": 8000, "channels": 2, "tones": [
        {"wave": "sine", "seconds": 0.25, "tone": 440},
        {"wave": "noise", "seconds": 0.5, "gain": 0.2}]})");
    AudioClipPtr clip = AudioClip::Load("chime");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "chime");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 8000);
    // samples() counts per channel: 0.25 s and 0.5 s at 8000 Hz give 6000, while pcm() interleaves
    // two channels and holds 12000.
    EXPECT_EQ(clip->samples(), 8000 * 3 / 4);
    EXPECT_FLOAT_EQ(clip->length(), 0.75f);
    EXPECT_EQ(clip->pcm().size(), size_t(clip->samples() * 2));
    EXPECT_EQ(AudioClip::Load("chime"), clip);
    // A name with no file gives null; the exception is kept for files that exist but are broken.
    EXPECT_EQ(AudioClip::Load("nothing-here"), nullptr);
}

TEST_F(ClipTest, SynthesisIsRepeatableAndStaysWithinItsGain) {
    // Relies on Noise being the last wave; one added after it would go untested.
    for (int w = 0; w <= int(AudioClip::Wave::Noise); ++w) {
        SCOPED_TRACE(w);
        AudioSynth::Tone tone;
        tone.wave = AudioClip::Wave(w);
        tone.seconds = 0.1f;
        tone.gain = 0.25f;
        AudioSynth a(22050), b(22050);
        a.Append(tone);
        b.Append(tone);
        std::vector<int16_t> pa = a.Take(1), pb = b.Take(1);
        // Two separate synths must agree sample for sample, noise included, so the noise cannot
        // depend on state that carries over between them.
        EXPECT_EQ(pa, pb);
        int peak = 0;
        for (int16_t s : pa) peak = std::max(peak, std::abs(int(s)));
        // 0.25 * 32767 is 8191.75, so the peak may reach 8192 to allow for rounding. An audible
        // wave must also exceed half of that, 4095, or it would pass by being nearly silent.
        EXPECT_LE(peak, int(0.25f * 32767) + 1);
        if (tone.wave == AudioClip::Wave::Silence)
            EXPECT_EQ(peak, 0);
        else
            EXPECT_GT(peak, int(0.25f * 32767 * 0.5f));
    }
}

TEST_F(ClipTest, WavFilesAreReadAsTheyAre) {
    TempContent content;
    // Holds both 16-bit extremes to catch clipping or sign errors. Eight values over two channels
    // are four samples per channel.
    std::vector<int16_t> pcm = {0, 1000, -1000, 32767, -32768, 5, 6, 7};
    content.Write("audio/voice.wav", Wav(pcm, 2, 11025));
    AudioClipPtr clip = AudioClip::Load("voice");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->pcm(), pcm);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 11025);
}

// One broken file and a piece of the error it must cause; message is matched as a substring, so it
// can stop before wording that may change.
struct BadClip {
    const char* name;
    const char* file;
    const char* text;
    const char* message;
};
void PrintTo(const BadClip& c, std::ostream* os) {
    *os << c.name;
}

const BadClip kBad[] = {
    {"NotJson", "audio/bad.json", "{", "audio/bad.json: not valid JSON"},
    {"NoTones", "audio/bad.json", R"({"sampleRate": 8000})", "\"tones\" must be a list"},
    {"UnknownKey", "audio/bad.json", R"({"tones": [{"seconds": 1}], "volume": 1})",
     "audio/bad.json: unknown key \"volume\""},
    {"BadWave", "audio/bad.json", R"({"tones": [{"wave": "sin"}]})",
     "audio/bad.json: tones[0]: \"wave\" must be one of"},
    {"GainOutOfRange", "audio/bad.json", R"({"tones": [{"seconds": 1}, {"gain": 2}]})",
     "audio/bad.json: tones[1]: \"gain\" must be a number from"},
    {"NotAWav", "audio/bad.wav", "RIFX....", "audio/bad.wav: not a RIFF/WAVE file"},
};

class BadClips : public ClipTest, public ::testing::WithParamInterface<BadClip> {};

TEST_P(BadClips, NameTheFileAndField) {
    TempContent content;
    content.Write(GetParam().file, GetParam().text);
    try {
        // The bare name finds bad.json or bad.wav, whichever the row wrote.
        AudioClip::Load("bad");
        FAIL() << "loaded a broken clip";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// gtest needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadClips, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipTest, SceneFieldsNameClipsAndUnknownNamesAreContentErrors) {
    TempContent content;
    content.Write("audio/horn.json", R"({"tones": [{"wave": "square", "seconds": 0.5}]})");
    content.Write("scenes/Good.json", R"({"objects": [{"name": "Truck", "components": [
        {"type": "AudioSource", "fields": {"clip": "horn", "loop": true, "volume": 0.5}}]}]})");
    SceneManager::LoadSceneNow("Good");
    auto* s = GameObject::Find("Truck")->GetComponent<AudioSource>();
    ASSERT_NE(s->clip, nullptr);
    EXPECT_EQ(s->clip->name(), "horn");
    EXPECT_TRUE(s->isPlaying());  // playOnAwake
    EXPECT_TRUE(s->loop);

    // The misspelt clip name must stop the load, and the message must lead back to the object,
    // component and field.
    content.Write("scenes/Bad.json", R"({"objects": [{"name": "Truck", "components": [
        {"type": "AudioSource", "fields": {"clip": "hron"}}]}]})");
    try {
        SceneManager::LoadSceneNow("Bad");
        FAIL() << "loaded a scene naming a missing clip";
    } catch (const ContentError& e) {
        EXPECT_NE(
            std::string(e.what()).find(
                "object 'Truck', component AudioSource, field 'clip': no audio clip \"hron\""),
            std::string::npos)
            << e.what();
    }
}

TEST_F(ClipTest, EveryShippedClipLoads) {
    // No TempContent here: this walks the content root as it stands, without descending into
    // subfolders.
    const auto dir = ContentLoader::ContentRoot() / "audio";
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (ext != ".json" && ext != ".wav") continue;
        SCOPED_TRACE(entry.path().filename().string());
        AudioClipPtr clip = AudioClip::Load(entry.path().stem().string());
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.0f);
        ++loaded;
    }
    // Keeps an empty folder from passing without testing anything.
    EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace quill::test
