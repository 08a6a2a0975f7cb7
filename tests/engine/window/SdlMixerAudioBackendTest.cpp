/*
 * Tests the SDL_mixer audio backend in two layers. Convert and PitchStep are checked with plain
 * numbers and need no audio device. The voice tests open a mixer on SDL's dummy driver, start
 * voices by id and ask which are sounding and how many converted chunks are cached. The chunk
 * count shows whether voices share a conversion, whether a pitch change makes a new one and
 * whether chunks of dropped clips are cleared away.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/sdl/SdlMixerAudioBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace quill::test {
namespace {

// Stereo samples are interleaved, left and right in turn.
AudioClipPtr Clip(std::vector<int16_t> pcm, int channels, int frequency) {
    return std::make_shared<AudioClip>("test", std::move(pcm), channels, frequency);
}

struct ConvertCase {
    const char* name;
    std::vector<int16_t> in;
    int inChannels, inRate;
    int outRate, outChannels;
    float pitch;
    std::vector<int16_t> out;
};
void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.name;
}

// Each output frame moves inRate * pitch / outRate input frames ahead, and the output ends at the
// last input frame. Doubling the rate gives a step of 0.5, so 3 frames become 5 with the midpoints
// filled in; pitch 2 gives a step of 2, so 5 become 3. Only the size of the pitch matters, not its
// sign.
const ConvertCase kConverts[] = {
    {"SameFormat", {1, 2, 3}, 1, 100, 100, 1, 1, {1, 2, 3}},
    {"MonoToStereo", {10, -20}, 1, 100, 100, 2, 1, {10, 10, -20, -20}},
    {"StereoToMonoKeepsTheFirst", {1, 9, 2, 8}, 2, 100, 100, 1, 1, {1, 2}},
    {"DoubleRateInterpolates", {0, 100, 200}, 1, 100, 200, 1, 1, {0, 50, 100, 150, 200}},
    {"HalfRateSkips", {0, 10, 20, 30, 40}, 1, 200, 100, 1, 1, {0, 20, 40}},
    {"PitchTwiceIsHalfAsLong", {0, 10, 20, 30, 40}, 1, 100, 100, 1, 2, {0, 20, 40}},
    {"PitchHalfIsTwiceAsLong", {0, 100}, 1, 100, 100, 1, 0.5f, {0, 50, 100}},
    {"NegativePitchPlaysForwards", {0, 10, 20, 30, 40}, 1, 100, 100, 1, -2, {0, 20, 40}},
};

class PcmConversion : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(PcmConversion, ResamplesAndMapsChannels) {
    const ConvertCase& c = GetParam();
    auto clip = Clip(c.in, c.inChannels, c.inRate);
    EXPECT_EQ(SdlMixerAudioBackend::Convert(*clip, c.outRate, c.outChannels, c.pitch), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, PcmConversion, ::testing::ValuesIn(kConverts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PitchSteps, AreSixtyFourthsAndNeverZero) {
    EXPECT_EQ(SdlMixerAudioBackend::PitchStep(1), 64);
    EXPECT_EQ(SdlMixerAudioBackend::PitchStep(1.004f), 64);
    EXPECT_EQ(SdlMixerAudioBackend::PitchStep(1.5f), 96);
    EXPECT_EQ(SdlMixerAudioBackend::PitchStep(-1.5f), 96);
    EXPECT_EQ(SdlMixerAudioBackend::PitchStep(0), 1);
}

// The mixer on SDL's silent driver, which every machine has.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        // Has to come before Open, because SDL reads the variable when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = SdlMixerAudioBackend::Open();
        // A fatal failure in SetUp skips the test body, so no test runs with a null mixer.
        ASSERT_NE(mixer, nullptr);
        tone = AudioClip::Synth("mixer_test_tone", AudioClip::Wave::Sine, 5, 440);
    }
    void TearDown() override {
        mixer.reset();
        World::Get().Reset();
    }
    // Voices made here share the one tone, so in the cache they count as a single clip unless
    // their pitches differ.
    AudioBackend::Voice VoiceOf(uint64_t id, uint64_t source = 0, bool loop = false) {
        AudioBackend::Voice v;
        v.id = id;
        v.source = source;
        v.clip = tone;
        v.loop = loop;
        return v;
    }
    std::unique_ptr<SdlMixerAudioBackend> mixer;
    AudioClipPtr tone;
};

TEST_F(MixerTest, VoicesPlayPauseResumeAndStop) {
    mixer->Play(VoiceOf(1));
    mixer->Play(VoiceOf(2));
    EXPECT_TRUE(mixer->IsSounding(1));
    EXPECT_TRUE(mixer->IsSounding(2));
    mixer->Pause(1);
    // A paused voice counts as not sounding, though it still exists and can be resumed.
    EXPECT_FALSE(mixer->IsSounding(1));
    EXPECT_TRUE(mixer->IsSounding(2));
    mixer->Resume(1);
    EXPECT_TRUE(mixer->IsSounding(1));
    mixer->Stop(1);
    EXPECT_FALSE(mixer->IsSounding(1));
    EXPECT_TRUE(mixer->IsSounding(2));
    mixer->Stop(99);                       // unknown voices are ignored
    EXPECT_EQ(mixer->cachedChunks(), 1u);  // one conversion serves both voices
}

TEST_F(MixerTest, ManyVoicesGetMoreChannels) {
    // SDL_mixer starts with 8 channels, far fewer than 80. The mixer has to add more; taking
    // channels from older voices would fail the second loop.
    for (uint64_t id = 1; id <= 80; ++id) mixer->Play(VoiceOf(id));
    for (uint64_t id = 1; id <= 80; ++id) EXPECT_TRUE(mixer->IsSounding(id)) << id;
}

TEST_F(MixerTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    GameObject* go = GameObject::Create("Music");
    auto* music = go->AddComponent<AudioSource>();
    music->ignoreListenerPause = true;
    mixer->Play(VoiceOf(1));
    // The source id links the voice to its AudioSource, whose ignoreListenerPause decides whether
    // the listener's pause applies.
    mixer->Play(VoiceOf(2, music->GetInstanceID()));
    mixer->SetListener(0.5f, true);
    EXPECT_FALSE(mixer->IsSounding(1));
    EXPECT_TRUE(mixer->IsSounding(2));
    // A voice paused on its own stays paused when the listener lets go.
    mixer->Pause(2);
    mixer->SetListener(1, false);
    EXPECT_TRUE(mixer->IsSounding(1));
    EXPECT_FALSE(mixer->IsSounding(2));
}

TEST_F(MixerTest, PitchChangesMakeNewChunksForLoopsOnly) {
    mixer->Play(VoiceOf(1, 0, true));
    mixer->Play(VoiceOf(2, 0, false));
    // Both voices start from one shared chunk. Pitch is part of the conversion, so moving the loop
    // to 1.5 adds a second chunk, and both voices must keep sounding through the change.
    mixer->SetPitch(1, 1.5f);
    mixer->SetPitch(2, 1.5f);
    EXPECT_TRUE(mixer->IsSounding(1));
    EXPECT_TRUE(mixer->IsSounding(2));
    EXPECT_EQ(mixer->cachedChunks(), 2u);
    // 1.501 * 64 = 96.064 is still step 96, so the chunk made for 1.5 serves again.
    mixer->SetPitch(1, 1.501f);  // same step
    EXPECT_EQ(mixer->cachedChunks(), 2u);
}

TEST_F(MixerTest, ChunksGoWithTheirClips) {
    auto shortClip = Clip(std::vector<int16_t>(100, 0), 1, 22050);
    AudioBackend::Voice v = VoiceOf(1);
    v.clip = shortClip;
    mixer->Play(v);
    mixer->Stop(1);
    // Stopping a voice does not drop its chunk, so the clip could be played again without
    // converting it.
    EXPECT_EQ(mixer->cachedChunks(), 1u);
    // The voice and the local pointer both hold the clip, so both must let go before it can be
    // freed.
    v.clip.reset();
    shortClip.reset();
    mixer->Play(VoiceOf(2));  // playing sweeps what is no longer needed
    // The count is 1 again because the tone's chunk came in and the short clip's went out; without
    // the sweep it would be 2.
    EXPECT_EQ(mixer->cachedChunks(), 1u);
}

}  // namespace
}  // namespace quill::test
