// The audio manager of the first scene: its seven clips, one play per call, and its survival
// across scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "MenusTest.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/Resources.h"
#include "game/session/NAudioManager.h"

namespace quill::test {
namespace {

using Kind = RecordingAudioBackend::Kind;

// Checks the audio manager against a backend that records plays and stops, so sounds can be
// counted by clip name. Each table row pairs a play method with the clip field it uses and the
// clip name expected from the shipped template, and one parameterised test runs them all. A
// separate test covers the static instance, which must outlive a scene load and pass to a later
// copy. Requests are counted only after a frame has run.
struct ClipCase {
    const char* operation;
    void (NAudioManager::*play)();
    AudioClipPtr NAudioManager::*field;
    const char* clip;  // the shipped template's clip
};
void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.operation;
}
const ClipCase kClips[] = {
    {"PlayNextButtonAudio", &NAudioManager::PlayNextButtonAudio,
     &NAudioManager::nextButtonAudioClip, "button_next"},
    {"PlayBackButtonAudio", &NAudioManager::PlayBackButtonAudio,
     &NAudioManager::backButtonAudioClip, "button_back"},
    {"PlayGenaralAudio", &NAudioManager::PlayGenaralAudio, &NAudioManager::generalAudioClip,
     "button_general"},
    {"PlayEventSuccessAudio", &NAudioManager::PlayEventSuccessAudio,
     &NAudioManager::eventSuccessAudioClip, "event_success"},
    {"PlayDialogOpeningAudio", &NAudioManager::PlayDialogOpeningAudio,
     &NAudioManager::dialogOpeningAudio, "dialog_open"},
    {"PlayDialogClosingAudio", &NAudioManager::PlayDialogClosingAudio,
     &NAudioManager::dialogClosingAudio, "dialog_close"},
    {"CoinCollected", &NAudioManager::CoinCollected, &NAudioManager::coinCollectedAudioClip,
     "coin"},
};

class AudioManagerTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // The audio system takes ownership of the backend, so `rec` is only a borrowed pointer and
        // is valid only while that backend stays installed.
        rec = static_cast<RecordingAudioBackend*>(
            AudioSystem::Get().SetBackend(std::make_unique<RecordingAudioBackend>()));
    }
    void TearDown() override {
        // The instance is static and its object outlives scene loads, so it is cleared here to
        // keep one test's manager out of the next.
        NAudioManager::Instance = nullptr;
        Resources::Clear();
        MenusTest::TearDown();
    }
    NAudioManager* FromTemplate() {
        const GameObject* shipped = Resources::Load("Audio/AudioManager");
        // ASSERT cannot be used in a function that returns a value, hence the explicit null
        // return; callers check the result.
        EXPECT_NE(shipped, nullptr);
        if (!shipped) return nullptr;
        return Instantiate(shipped)->GetComponent<NAudioManager>();
    }
    RecordingAudioBackend* rec = nullptr;
};

class AudioManagerClips : public AudioManagerTest,
                          public ::testing::WithParamInterface<ClipCase> {};

TEST_P(AudioManagerClips, EachCallPlaysItsClipOnceOverWhatIsPlaying) {
    NAudioManager* audio = FromTemplate();
    ASSERT_NE(audio, nullptr);
    const ClipCase& c = GetParam();
    ASSERT_TRUE(audio->*c.field);
    EXPECT_EQ((audio->*c.field)->name(), c.clip);

    (audio->*c.play)();
    Frames(1);
    EXPECT_EQ(rec->Count(Kind::Play, c.clip), 1u);
    // The total without a clip name shows that nothing else was started along with the expected
    // clip.
    EXPECT_EQ(rec->Count(Kind::Play), 1u) << "no other clip plays";

    (audio->*c.play)();  // again at once: laid over the first
    Frames(1);
    EXPECT_EQ(rec->Count(Kind::Play, c.clip), 2u);
    // No stop may be recorded: the second play overlaps the first instead of cutting it off.
    EXPECT_EQ(rec->Count(Kind::Stop), 0u);
}
INSTANTIATE_TEST_SUITE_P(Clips, AudioManagerClips, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.operation); });

TEST_F(AudioManagerTest, TakesOverTheInstanceAndSurvivesSceneLoads) {
    NAudioManager* first = FromTemplate();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(NAudioManager::Instance.get(), first);
    // Belonging to the persistent scene is what keeps the object alive when the garage is loaded
    // next.
    EXPECT_EQ(first->gameObject()->sceneHandle(), World::kPersistentScene);

    LoadGarage();
    EXPECT_EQ(NAudioManager::Instance.get(), first);
    EXPECT_EQ(NAudioManager::Live(), first);
    first->PlayNextButtonAudio();
    Frames(1);
    EXPECT_EQ(rec->Count(Kind::Play, "button_next"), 1u);

    NAudioManager* second = FromTemplate();
    EXPECT_EQ(NAudioManager::Instance.get(), second) << "a later copy takes over";
}

}  // namespace
}  // namespace quill::test
