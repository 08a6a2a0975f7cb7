/*
 * Pins down the playback rules of AudioSource: when voices start, advance, pause and end, and
 * which commands reach the backend. Tests set fields, call Play and its relatives, step the world
 * in 1/60 s frames, and compare the source's own state with the recorder's log. Many check the
 * frame before a clip ends as well as the frame on which it ends, so an error of a single frame
 * shows up.
 */
#include <cmath>
#include <ostream>

#include "AudioFixture.h"
#include "engine/core/Time.h"

namespace quill::test {
namespace {

using Kind = RecordingAudioBackend::Kind;

// One playback speed under one game speed; the expected duration follows from clipSeconds and
// pitch alone.
struct Timing {
    const char* name;
    float clipSeconds;
    float pitch;
    float timeScale;  // the game's; audio must not care
};
void PrintTo(const Timing& t, std::ostream* os) {
    *os << t.name;
}

const Timing kTimings[] = {
    {"NormalSpeed", 0.5f, 1, 1}, {"GameAllButStopped", 0.5f, 1, 0.0001f},
    {"GameFrozen", 0.5f, 1, 0},  {"GameSlowed", 1.0f, 1, 0.01f},
    {"DoublePitch", 0.5f, 2, 1}, {"HalfPitchFrozenGame", 0.2f, 0.5f, 0},
};

class SourceTiming : public AudioTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(SourceTiming, PlaysForClipLengthOverPitchInRealTime) {
    const Timing& c = GetParam();
    // Even a frozen game, at scale 0, must not hold the sound back.
    Time::timeScale = c.timeScale;
    AudioSource* s = Source();
    s->clip = AudioClip::Synth("tone", AudioClip::Wave::Sine, c.clipSeconds);
    s->pitch = c.pitch;
    s->Play();
    // Rounded because the floating-point quotient can land just below a whole number. DoublePitch
    // gives 0.5 / 2 = 0.25 s, or 15 frames; HalfPitchFrozenGame gives 0.2 / 0.5 = 0.4 s, or 24.
    const int frames = int(std::lround(c.clipSeconds / c.pitch / kFrame));
    Frames(frames - 1);
    EXPECT_TRUE(s->isPlaying());
    // time() is a position in the clip, not elapsed time, hence the pitch factor: 14 frames at
    // double pitch stand at about 0.467 s.
    EXPECT_NEAR(s->time(), (frames - 1) * kFrame * c.pitch, 1e-4);
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec->Count(Kind::Play, "tone"), 1u);
    // A clip that runs out sends Stop as well, and the system lets go of the source on that same
    // frame.
    EXPECT_EQ(rec->Count(Kind::Stop, "tone"), 1u);
    EXPECT_EQ(AudioSystem::Get().trackedCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceTiming, ::testing::ValuesIn(kTimings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, LoopKeepsPlayingAndClearingItLetsThePassFinish) {
    AudioSource* s = Source();
    s->clip = AudioClip::Synth("loop", AudioClip::Wave::Square, 0.5f);
    s->loop = true;
    s->Play();
    // A pass is 30 frames, so 100 frames leave the position at 10, with 20 still to go once loop
    // is cleared.
    Frames(30 * 3 + 10);  // three passes and a third of the next
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 10 * kFrame, 1e-4);
    s->loop = false;
    Frames(19);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    // Wrapping round must not send Play again; the backend got the loop flag with the first one.
    EXPECT_EQ(rec->Count(Kind::Play, "loop"), 1u);
    ASSERT_FALSE(rec->log().empty());
    EXPECT_TRUE(std::any_of(rec->log().begin(), rec->log().end(),
                            [](const auto& e) { return e.kind == Kind::Play && e.loop; }));
}

TEST_F(AudioTest, OneShotsPlayOverTheMainVoiceAndEndOnTheirOwn) {
    AudioSource* s = Source();
    s->clip = AudioClip::Synth("engine", AudioClip::Wave::Saw, 1.0f);
    s->volume = 0.8f;
    auto click = AudioClip::Synth("click", AudioClip::Wave::Square, 0.2f);
    s->Play();
    s->PlayOneShot(click, 0.5f);
    s->PlayOneShot(click, 1.0f);
    EXPECT_EQ(s->voiceCount(), 3u);
    // 0.2 s is 12 frames, enough to end both clicks while the one-second engine clip goes on.
    Frames(12);
    EXPECT_EQ(s->voiceCount(), 1u);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(rec->Count(Kind::Play, "click"), 2u);
    EXPECT_EQ(rec->Count(Kind::Stop, "click"), 2u);
    EXPECT_EQ(rec->Count(Kind::Stop, "engine"), 0u);
    std::vector<float> volumes;
    for (const auto& e : rec->log())
        if (e.kind == Kind::Play && e.clip == "click") volumes.push_back(e.volume);
    // The scale given to PlayOneShot multiplies the source's volume: 0.8 * 0.5 = 0.4 and 0.8 * 1 =
    // 0.8. The lists are compared exactly, so the expected value is written as the same float
    // product.
    EXPECT_EQ(volumes, (std::vector<float>{0.8f * 0.5f, 0.8f}));
}

TEST_F(AudioTest, OneShotAloneCountsAsPlaying) {
    AudioSource* s = Source();
    // The source has no clip of its own, so isPlaying() has to look at one-shot voices too.
    s->PlayOneShot(AudioClip::Synth("coin", AudioClip::Wave::Sine, 0.5f));
    EXPECT_TRUE(s->isPlaying());
    Frames(30);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, StopEndsEveryVoiceAtOnce) {
    AudioSource* s = Source();
    s->clip = AudioClip::Synth("music", AudioClip::Wave::Triangle, 5.0f);
    s->Play();
    s->PlayOneShot(AudioClip::Synth("beep", AudioClip::Wave::Sine, 2.0f));
    Frames(3);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    // One Stop for the main voice and one for the one-shot, sent by the call itself and not on a
    // later frame.
    EXPECT_EQ(rec->Count(Kind::Stop), 2u);
    Frames(2);
    EXPECT_EQ(AudioSystem::Get().trackedCount(), 0u);
}

TEST_F(AudioTest, PlayRestartsTheMainVoice) {
    AudioSource* s = Source();
    s->clip = AudioClip::Synth("horn", AudioClip::Wave::Square, 0.5f);
    s->Play();
    Frames(20);
    s->Play();
    // 49 frames have passed since the first Play, more than the clip's 30. It still sounds only
    // because the second Play started again from zero.
    Frames(29);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(rec->Count(Kind::Play, "horn"), 2u);
}

TEST_F(AudioTest, PauseFreezesAndUnPauseResumes) {
    AudioSource* s = Source();
    s->clip = AudioClip::Synth("radio", AudioClip::Wave::Sine, 0.5f);
    s->Play();
    Frames(10);
    s->Pause();
    // A paused source reports that it is not playing, unlike one held by the listener's pause,
    // which still does.
    EXPECT_FALSE(s->isPlaying());
    Frames(100);
    EXPECT_NEAR(s->time(), 10 * kFrame, 1e-4);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // Ten of the 30 frames were used before the pause, so 20 remain and the hundred paused frames
    // count for nothing.
    Frames(19);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rec->Count(Kind::Pause), 1u);
    EXPECT_EQ(rec->Count(Kind::Resume), 1u);
}

TEST_F(AudioTest, ListenerVolumeReachesTheBackendAndSoundsKeepTheirTime) {
    AudioSource* s = Source();
    s->clip = AudioClip::Synth("beep", AudioClip::Wave::Sine, 0.5f);
    s->Play();
    AudioListener::volume = 0;  // a pause dialog opening
    Frames(1);
    // The static is picked up on the tick and sent when it changes: the 29 silent frames after
    // this one add no more Listener entries.
    ASSERT_EQ(rec->Count(Kind::Listener), 1u);
    auto listener = std::find_if(rec->log().begin(), rec->log().end(),
                                 [](const auto& e) { return e.kind == Kind::Listener; });
    EXPECT_EQ(listener->volume, 0.0f);
    EXPECT_FALSE(listener->paused);
    // Silence does not stop the clock: with the frame above this makes 29 of 30.
    Frames(28);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    AudioListener::volume = 1;
    Frames(1);
    EXPECT_EQ(rec->Count(Kind::Listener), 2u);
    // The clip has already ended, so the listener change is the latest entry in the log.
    EXPECT_EQ(rec->log().back().volume, 1.0f);
}

TEST_F(AudioTest, ListenerPauseFreezesSourcesThatHeedIt) {
    AudioSource* heeds = Source("Heeds");
    AudioSource* ignores = Source("Ignores");
    ignores->ignoreListenerPause = true;
    for (AudioSource* s : {heeds, ignores}) {
        s->clip = AudioClip::Synth("hum", AudioClip::Wave::Sine, 0.5f);
        s->Play();
    }
    AudioListener::pause = true;
    // Longer than the 30-frame clip, so the source that ignores the pause runs out while the other
    // has not moved.
    Frames(40);
    EXPECT_TRUE(heeds->isPlaying());
    EXPECT_EQ(heeds->time(), 0.0f);
    EXPECT_FALSE(ignores->isPlaying());
    AudioListener::pause = false;
    Frames(30);
    EXPECT_FALSE(heeds->isPlaying());
}

TEST_F(AudioTest, FieldChangesWhilePlayingReachTheBackend) {
    AudioSource* s = Source();
    s->clip = AudioClip::Synth("idle", AudioClip::Wave::Saw, 2.0f);
    s->Play();
    // Field writes send nothing by themselves; the next tick compares and forwards them.
    s->volume = 0.25f;
    s->pitch = 1.5f;
    Frames(1);
    s->mute = true;
    Frames(1);
    std::vector<float> volumes, pitches;
    for (const auto& e : rec->log()) {
        if (e.kind == Kind::Volume) volumes.push_back(e.volume);
        if (e.kind == Kind::Pitch) pitches.push_back(e.pitch);
    }
    // Mute reaches the backend as volume 0, and unchanged values are not sent again, so there are
    // exactly two entries.
    EXPECT_EQ(volumes, (std::vector<float>{0.25f, 0.0f}));
    EXPECT_EQ(pitches, (std::vector<float>{1.5f}));
}

TEST_F(AudioTest, DisabledSourcesStopAndRefuseToPlay) {
    AudioSource* s = Source();
    s->clip = AudioClip::Synth("siren", AudioClip::Wave::Square, 1.0f);
    s->Play();
    s->gameObject()->SetActive(false);
    // Deactivating the object ends the voice at once, without a tick.
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->PlayOneShot(s->clip);
    EXPECT_FALSE(s->isPlaying());
    // One warning for each refused call; the earlier stop logs none.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("disabled audio source"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Speaker"), std::string::npos) << warnings[0];
}

TEST_F(AudioTest, PlayWithoutAClipWarns) {
    AudioSource* s = Source();
    s->Play();
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
    // Both calls warn: Play with no clip on the source, and PlayOneShot given null.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("without an audio clip"), std::string::npos) << warnings[1];
}

TEST_F(AudioTest, PlayOnAwakePlaysWheneverTheSourceBecomesEnabled) {
    auto clip = AudioClip::Synth("ambience", AudioClip::Wave::Noise, 1.0f);
    GameObject* go = GameObject::Create("Ambience");
    // Made inactive first so that the clip is in place before the source is first enabled; that is
    // when playOnAwake acts.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = clip;
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(rec->Count(Kind::Play, "ambience"), 2u);
}

TEST_F(AudioTest, DestroyedSourceLeavesTheSystem) {
    AudioSource* s = Source();
    s->clip = AudioClip::Synth("bang", AudioClip::Wave::Noise, 1.0f);
    s->Play();
    // Frees the source along with its object, so s must not be used from here on.
    World::Get().DestroyImmediate(s->gameObject());
    Frames(2);
    EXPECT_EQ(AudioSystem::Get().trackedCount(), 0u);
    EXPECT_EQ(rec->Count(Kind::Stop, "bang"), 1u);
}

TEST_F(AudioTest, ReflectionShowsIsPlayingReadOnlyAndListenerVolumeStatic) {
    AudioSource* s = Source();
    s->clip = AudioClip::Synth("tick", AudioClip::Wave::Sine, 0.5f);
    const TypeInfo* type = TypeRegistry::Find("AudioSource");
    ASSERT_NE(type, nullptr);
    const FieldInfo* isPlaying = type->FindField("isPlaying");
    ASSERT_NE(isPlaying, nullptr);
    EXPECT_TRUE(isPlaying->readOnly);
    // Read through reflection before and after Play, so the getter must compute the value and not
    // hold a copy.
    EXPECT_FALSE(isPlaying->get(s).b);
    type->FindMethod("Play")->call(*s, {});
    EXPECT_TRUE(isPlaying->get(s).b);
    // A clip appears in reflection as its name.
    EXPECT_EQ(type->FindField("clip")->get(s).s, "tick");

    const FieldInfo* volume = TypeRegistry::Find("AudioListener")->FindField("volume");
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(volume->isStatic);
    // Static fields take a null instance; the write must land in the C++ variable itself.
    volume->set(nullptr, Value::Float(0));
    EXPECT_EQ(AudioListener::volume, 0.0f);
}

}  // namespace
}  // namespace quill::test
