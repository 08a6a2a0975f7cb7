// The small UI behaviours: the opacity fade, typing, pulses, spins, scrolling and the helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/session/AutoType.h"
#include "game/session/DomeTextureMovement.h"
#include "game/session/FadeCanvasGroup.h"
#include "game/session/NDestroyMe.h"
#include "game/session/ObjectRotation.h"
#include "game/session/ScaleAnimation.h"

namespace quill::test {
namespace {

// Steps small UI and decoration behaviours through fixed frames and compares opacity, text, scale,
// rotation, texture offset or object count with values worked out by hand. The shared fixture
// starts each test with an empty world and normal time scale; the fade and typing fixtures add a
// ready-made panel on top. Run() passes a length of time, while Pause() passes just over one
// letter. Several tests also check the state before the first frame, to separate what a call does
// at once from what it does over time.
constexpr double kMotionFrame = 1.0 / 60;

class UiMotion : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        // The scale is global, and another value left behind would stretch or stop the timings
        // used below.
        Time::timeScale = 1;
    }
    void TearDown() override { World::Get().Reset(); }
    // Ticks until the time is reached; the 1e-9 slack stops rounding in the summed frame times
    // from costing an extra frame.
    static void Run(double seconds) {
        const double end = Time::time + seconds;
        while (Time::time < end - 1e-9) World::Get().Tick(kMotionFrame);
    }
    // Past one 0.1 s letter pause: 7 frames, so sums of 1/60 never fall just short of it.
    static void Pause() {
        // Seven frames are about 0.117 s, more than one letter pause and well short of two.
        for (int i = 0; i < 7; ++i) World::Get().Tick(kMotionFrame);
    }
};

// --- FadeCanvasGroup ---

class Fade : public UiMotion {
protected:
    void SetUp() override {
        // Has to come first: it empties the world, which would take the panel with it.
        UiMotion::SetUp();
        panel = GameObject::Create("Panel");
        group = panel->AddComponent<CanvasGroup>();
        fade = panel->AddComponent<FadeCanvasGroup>();
        fade->cg = group;
    }
    GameObject* panel = nullptr;
    CanvasGroup* group = nullptr;
    FadeCanvasGroup* fade = nullptr;
};

TEST_F(Fade, StartsGentlyClosesInAndLandsExactlyOnTheTarget) {
    group->alpha = 0;
    fade->setVisibility(1);
    EXPECT_EQ(group->alpha, 0) << "no time has passed yet";
    std::vector<float> seen = {group->alpha};
    // The factor ((now - start) / alphaFadeSeconds) * frame time reaches 1 after 6 s.
    for (int i = 0; i < 6 * 60 + 2; ++i) {
        World::Get().Tick(kMotionFrame);
        seen.push_back(group->alpha);
    }
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // Step 4 uses about twice the factor of step 2 while nearly the whole distance is still left,
    // so it must be larger.
    EXPECT_LT(seen[2] - seen[1], seen[4] - seen[3]) << "the steps grow at first";
    EXPECT_LT(seen[30], 1.0f);
    // Compared exactly: the fade has to end on the target itself and not just close to it.
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(Fade, ASecondCallReplacesTheRunningFade) {
    group->alpha = 0.5f;
    fade->setVisibility(0);
    // Called without a frame in between, so both fades would run side by side if the second didn't
    // replace the first, and opacity would be pulled down from 0.5.
    fade->setVisibility(1);
    float previous = group->alpha;
    // 420 frames, past the 360 that a fade needs to finish.
    for (int i = 0; i < 7 * 60; ++i) {
        World::Get().Tick(kMotionFrame);
        ASSERT_GE(group->alpha, previous) << "a fade towards 0 is still running";
        previous = group->alpha;
    }
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(Fade, ZeroFadeTimeJumpsToTheTarget) {
    group->alpha = 1;
    fade->SetAlphaSpeed(0);
    fade->setVisibility(0.25f);
    // Checked without a tick: with no fade time the target is set inside setVisibility() itself.
    EXPECT_EQ(group->alpha, 0.25f);
}

struct ShowHide {
    const char* name;
    bool startActive;
    bool hide;  // DisableAfterTime, else EnableAfterTime
};
void PrintTo(const ShowHide& c, std::ostream* os) {
    *os << c.name;
}
class FadeShowHide : public Fade, public ::testing::WithParamInterface<ShowHide> {};

TEST_P(FadeShowHide, AfterTheGivenTime) {
    const ShowHide& c = GetParam();
    // In the enabling case the panel is inactive when the wait begins, so the wait must run on
    // although its own object is hidden.
    panel->SetActive(c.startActive);
    if (c.hide) {
        fade->DisableAfterTime(0.5f);
    } else {
        fade->EnableAfterTime(0.5f);
    }
    // The checks at 0.4 s and 0.6 s lie on either side of the 0.5 s delay.
    Run(0.4);
    EXPECT_EQ(panel->activeSelf(), c.startActive);
    Run(0.2);
    EXPECT_EQ(panel->activeSelf(), !c.hide);
}

INSTANTIATE_TEST_SUITE_P(Cases, FadeShowHide,
                         ::testing::Values(ShowHide{"DisableAfterTime", true, true},
                                           ShowHide{"EnableAfterTimeWhileHidden", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fade, NowAndMoveLeft) {
    fade->DisableMe();
    EXPECT_FALSE(panel->activeSelf());
    fade->EnableMe();
    EXPECT_TRUE(panel->activeSelf());
    fade->SetLeftMovingSpeed(0.25f);
    fade->MoveLeft(-300);
    // With a moving time of 0.25 s the panel is still on its way at 0.1 s and has arrived by 0.3
    // s.
    Run(0.1);
    EXPECT_GT(panel->transform()->localPosition().x, -300);
    Run(0.2);
    EXPECT_FLOAT_EQ(panel->transform()->localPosition().x, -300);
}

// --- AutoType ---

class Typing : public UiMotion {
protected:
    // An inactive panel whose text reads `text`.
    AutoType* Make(const std::string& text) {
        panel = GameObject::Create("Panel");
        // Deactivated before AutoType is added, so typing starts when the test opens the panel.
        panel->SetActive(false);
        // Flat in y, so the growth to full height on opening can be seen.
        panel->transform()->SetLocalScale({1, 0, 1});
        label = panel->AddComponent<Text>();
        label->text = text;
        // The sound sits elsewhere, so it can play before the panel opens.
        sound = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        sound->playOnAwake = false;
        // A looping sound doesn't end by itself, so isPlaying() turns false only when AutoType
        // stops it.
        sound->loop = true;
        sound->clip = AudioClip::Synth("typing", AudioClip::Wave::Square, 0.05f);
        auto* type = panel->AddComponent<AutoType>();
        type->messageText = label;
        type->audioSource = sound;
        type->letterPause = 0.1f;
        return type;
    }
    GameObject* panel = nullptr;
    Text* label = nullptr;
    AudioSource* sound = nullptr;
};

struct TypingCase {
    const char* name;
    std::string text;
    // One entry for each letter, holding the whole label text at that point; an empty text has
    // none.
    std::vector<std::string> shown;  // after each letter
};
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}
class TypingCases : public Typing, public ::testing::WithParamInterface<TypingCase> {};

// For "Go!" the label reads "G" as soon as the panel opens, with count 1 and the sound on. It
// reads "Go" after one pause and "Go!" after two, when count 3 equals the message length and the
// sound stops.
TEST_P(TypingCases, OneLetterPerPauseWithTheSoundUntilTheLast) {
    const TypingCase& c = GetParam();
    AutoType* type = Make(c.text);
    panel->SetActive(true);
    EXPECT_EQ(type->message, c.text);
    for (size_t i = 0; i < c.shown.size(); ++i) {
        SCOPED_TRACE("letter " + std::to_string(i + 1));
        EXPECT_EQ(label->text, c.shown[i]);
        EXPECT_EQ(type->count, int(i + 1));
        EXPECT_EQ(sound->isPlaying(), i + 1 < c.shown.size()) << "stops with the last letter";
        Pause();
    }
    Run(1);
    EXPECT_EQ(label->text, c.text);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FLOAT_EQ(panel->transform()->localScale().y, 1) << "the panel grew in 1 s";
}

// "Ünï" is three letters but five bytes in UTF-8. Typing byte by byte would show broken letters
// and give a count that doesn't match.
INSTANTIATE_TEST_SUITE_P(Cases, TypingCases,
                         ::testing::Values(TypingCase{"Ascii", "Go!", {"G", "Go", "Go!"}},
                                           TypingCase{
                                               "LettersOfSeveralBytes", "Ünï", {"Ü", "Ün", "Ünï"}},
                                           TypingCase{"Empty", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Typing, EmptyTextStopsTheSoundAtOnce) {
    Make("");
    // Started by hand, so that there is a sound to stop; no frame runs before the check.
    sound->Play();
    panel->SetActive(true);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(label->text, "");
}

TEST_F(Typing, CountKeepsGoingOnLaterOpeningsSoTheSoundStopsOnlyAtTheEnd) {
    AutoType* type = Make("ab");
    panel->SetActive(true);
    // Long enough for both letters, which leaves count at 2.
    Run(0.5);
    panel->SetActive(false);
    // AutoType takes its message from the label on opening, so the label has to hold the full text
    // at that moment.
    label->text = "ab";
    panel->SetActive(true);
    // Count isn't reset on opening: the letters of the second run bring it to 3 and 4. Neither
    // equals the length 2, so the sound isn't stopped at the last letter but only when typing
    // ends, one pause later.
    EXPECT_EQ(type->count, 3);
    Pause();
    EXPECT_EQ(type->count, 4);
    EXPECT_TRUE(sound->isPlaying()) << "count 4 is not the length of the message";
    Run(0.2);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(label->text, "ab");
}

// --- Pulses, spins and scrolling ---

TEST_F(UiMotion, ScaleAnimationComesBackAtOneAndPulsesFromThere) {
    GameObject* button = GameObject::Create("Button");
    button->SetActive(false);
    button->AddComponent<ScaleAnimation>();
    button->SetActive(true);
    Run(0.3);  // the top of the pulse
    EXPECT_NEAR(button->transform()->localScale().x, 1.3f, 1e-4);
    button->SetActive(false);
    EXPECT_EQ(button->transform()->localScale(), Vector3::one());
    EXPECT_FALSE(Tween::IsTweening(button));
    button->SetActive(true);
    // Half of the 0.3 s growth. A value strictly between 1 and 1.3 shows that the second pulse
    // starts again from 1 and not from where the first was cut off.
    Run(0.15);
    const float half = button->transform()->localScale().x;
    EXPECT_GT(half, 1.0f);
    EXPECT_LT(half, 1.3f);
    Run(0.15);
    EXPECT_NEAR(button->transform()->localScale().x, 1.3f, 1e-4);
    Run(0.3);
    EXPECT_NEAR(button->transform()->localScale().x, 1.0f, 1e-4);
}

TEST_F(UiMotion, DomeTextureWrapsAfterTenSeconds) {
    GameObject* dome = GameObject::Create("Dome");
    auto* renderer = dome->AddComponent<MeshRenderer>();
    auto* move = dome->AddComponent<DomeTextureMovement>();
    move->rend = renderer;
    move->offset = {0, 0.5f};
    float previous = 0;
    bool wrapped = false;
    // 601 frames, one more than 10 s, so the wrap falls inside the loop.
    for (int i = 0; i < 10 * 60 + 1; ++i) {
        World::Get().Tick(kMotionFrame);
        const float x = renderer->material()->mainTextureOffset.x;
        // The offset otherwise only rises, by about 1/600 per frame, so a drop marks the wrap. The
        // limits 0.98 and 0.02 leave room for about 12 frames on either side.
        if (x < previous) {
            wrapped = true;
            EXPECT_GT(previous, 0.98f);
            EXPECT_LT(x, 0.02f);
            // Counts on time starting at zero after the fixture's reset.
            EXPECT_NEAR(Time::time, 10, 2 * kMotionFrame);
        }
        previous = x;
    }
    // The checks in the loop run only at a wrap, so without this one the test would pass if the
    // offset never wrapped.
    EXPECT_TRUE(wrapped);
    EXPECT_FLOAT_EQ(renderer->material()->mainTextureOffset.y, 0.5f);
}

TEST_F(UiMotion, ObjectRotationTurnsTheChosenAxes) {
    GameObject* wheel = GameObject::Create("Wheel");
    auto* spin = wheel->AddComponent<ObjectRotation>();
    spin->speed = 90;
    spin->y = true;
    Run(0.5);
    const Vector3 e = wheel->transform()->localEulerAngles();
    // 90 degrees per second for 0.5 s gives 45. The x and z switches were left alone, so those
    // angles must stay at 0.
    EXPECT_NEAR(e.y, 45, 1e-2);
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
}

struct StrayCase {
    const char* name;
    int tagged;
    int leftAfter;
};
void PrintTo(const StrayCase& c, std::ostream* os) {
    *os << c.name;
}
class Stray : public UiMotion, public ::testing::WithParamInterface<StrayCase> {};

// Two tagged objects and one activation leave one. With none tagged, activation must simply do
// nothing.
TEST_P(Stray, NDestroyMeRemovesOneTaggedObjectPerActivation) {
    for (int i = 0; i < GetParam().tagged; ++i) GameObject::Create("Heli")->tag = "Heli";
    GameObject* cleaner = GameObject::Create("Cleaner");
    cleaner->SetActive(false);
    cleaner->AddComponent<NDestroyMe>();
    cleaner->SetActive(true);
    // Lets the destruction take effect before the remaining objects are counted.
    World::Get().Tick(kMotionFrame);
    EXPECT_EQ(int(GameObject::FindGameObjectsWithTag("Heli").size()), GetParam().leftAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, Stray,
                         ::testing::Values(StrayCase{"NoneTagged", 0, 0},
                                           StrayCase{"OneTagged", 1, 0},
                                           StrayCase{"TwoTagged", 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
