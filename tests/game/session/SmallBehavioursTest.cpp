// The one-thing behaviours that act when their object becomes active or inactive, and the
// challenge intro's black screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Input.h"
#include "game/session/ActiveInActive.h"
#include "game/session/BGShineAlpha.h"
#include "game/session/BlackScreenAnim.h"
#include "game/session/EnableAfterTime.h"
#include "game/session/GScaleAnimation.h"
#include "game/session/LeftRightAnimation.h"
#include "game/session/ScaleAnimation.h"
#include "game/session/Shiner.h"
#include "game/session/ShopAnimationButton.h"

namespace quill::test {
namespace {

constexpr double kBehaviourFrame = 1.0 / 60;

// Resets the world and the input on both sides of a test, so no object or held key carries over
// into the next one.
class Behaviours : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Input::Reset();
    }
    void TearDown() override {
        World::Get().Reset();
        Input::Reset();
    }
    // Ticks whole frames until the clock has moved on by `seconds`; 0.5 takes 30 ticks. The 1e-9
    // of slack keeps rounding in the summed frame times from adding one tick too many.
    static void Run(double seconds) {
        const double end = Time::time + seconds;
        while (Time::time < end - 1e-9) World::Get().Tick(kBehaviourFrame);
    }
    // An inactive object that `add` puts the behaviour on.
    static GameObject* Inactive(const std::string& name,
                                const std::function<void(GameObject&)>& add) {
        GameObject* go = GameObject::Create(name);
        // Made inactive before `add` runs, so what the behaviour does on activation waits for the
        // test's own SetActive(true), when its fields have been set.
        go->SetActive(false);
        add(*go);
        return go;
    }
};

// `factor` is the scale at the far end of the pulse and `seconds` the time of one leg, so out and
// back takes twice that.
struct PulseCase {
    const char* name;
    std::function<void(GameObject&)> add;
    float factor;
    float seconds;
};
void PrintTo(const PulseCase& c, std::ostream* os) {
    *os << c.name;
}
class Pulse : public Behaviours, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(Pulse, GoesToItsFactorAndBackAndIsOneWhenInactive) {
    const PulseCase& c = GetParam();
    GameObject* go = Inactive("Button", c.add);
    go->SetActive(true);
    Run(c.seconds);
    EXPECT_NEAR(go->transform()->localScale().y, c.factor, 1e-4);
    EXPECT_NEAR(go->transform()->localScale().z, c.factor, 1e-4);
    Run(c.seconds);
    EXPECT_NEAR(go->transform()->localScale().x, 1, 1e-4);
    // Half a leg further on, the scale is between one and the factor. Switching off here shows
    // that deactivation itself restores the scale; at the end of a full pulse it would be one
    // anyway.
    Run(c.seconds * 0.5);
    go->SetActive(false);
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
    // A tween that outlived the deactivation could go on writing to the scale just restored.
    EXPECT_FALSE(Tween::IsTweening(go));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pulse,
    ::testing::Values(PulseCase{"ScaleAnimationDefaults",
                                [](GameObject& g) { g.AddComponent<ScaleAnimation>(); }, 1.3f,
                                0.3f},
                      PulseCase{"GScaleAnimationDefaults",
                                [](GameObject& g) { g.AddComponent<GScaleAnimation>(); }, 1.3f,
                                1.0f},
                      PulseCase{"GScaleAnimationSet",
                                [](GameObject& g) {
                                    auto* a = g.AddComponent<GScaleAnimation>();
                                    // A factor below one makes the pulse shrink instead of grow,
                                    // and the shorter time shows that both fields are read rather
                                    // than the defaults.
                                    a->scaleFactor = 0.8f;
                                    a->time = 0.5f;
                                },
                                0.8f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Behaviours, ShinerSweepsOnceAndReturnsToItsPlace) {
    GameObject* go = Inactive("Shine", [](GameObject& g) {
        g.transform()->SetLocalPosition({-2, 3, 0});
        auto* s = g.AddComponent<Shiner>();
        s->to = 4;
        s->time = 1;
    });
    go->SetActive(true);
    // From x -2 to 4 is 6 units in one second, so half a second gives -2 + 3 = 1.
    Run(0.5);
    EXPECT_NEAR(go->transform()->localPosition().x, 1, 1e-3) << "linear: half way at 0.5 s";
    // This ends at 1.5 s, half a second past the sweep, so a tween that looped or turned back
    // would no longer be at 4.
    Run(1);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 4);
    EXPECT_FALSE(Tween::IsTweening(go)) << "once per activation";
    go->SetActive(false);
    EXPECT_EQ(go->transform()->localPosition(), (Vector3{-2, 3, 0}));
}

TEST_F(Behaviours, BGShineAlphaPulsesItsOpacityUntilInactive) {
    GameObject* go = Inactive("Shine", [](GameObject& g) {
        g.AddComponent<RectTransform>();
        g.AddComponent<Image>();
        auto* s = g.AddComponent<BGShineAlpha>();
        s->to = 0.2f;
        s->time = 0.5f;
    });
    go->SetActive(true);
    // The test never assigns `rect`; the behaviour has to fill it from its own object by the time
    // it is active.
    EXPECT_EQ(go->GetComponent<BGShineAlpha>()->rect.get(), go->GetComponent<RectTransform>());
    Run(0.5);
    EXPECT_NEAR(go->GetComponent<Image>()->color.a, 0.2f, 1e-4);
    Run(0.5);
    EXPECT_NEAR(go->GetComponent<Image>()->color.a, 1, 1e-4);
    go->SetActive(false);
    EXPECT_FALSE(Tween::IsTweening(go));
}

TEST_F(Behaviours, ShopButtonGlowsGreenAndBack) {
    GameObject* go = Inactive("Shop", [](GameObject& g) {
        g.AddComponent<RectTransform>();
        g.AddComponent<Image>()->color = Color::white();
        g.AddComponent<ShopAnimationButton>();
    });
    go->SetActive(true);
    Run(0.3);
    // White to green leaves the green channel at 1 throughout, so only red and blue have to fall
    // to 0.
    const Color c = go->GetComponent<Image>()->color;
    EXPECT_NEAR(c.r, 0, 1e-4);
    EXPECT_NEAR(c.g, 1, 1e-4);
    EXPECT_NEAR(c.b, 0, 1e-4);
    Run(0.3);
    EXPECT_NEAR(go->GetComponent<Image>()->color.r, 1, 1e-4);
    // Still tweening after a full there-and-back, so the glow repeats, unlike the Shiner's single
    // sweep.
    EXPECT_TRUE(Tween::IsTweening(go));
}

TEST_F(Behaviours, ActiveInActiveBlinksEveryThreeTenthsWhileActive) {
    GameObject* lamp = GameObject::Create("Lamp");
    auto* image = lamp->AddComponent<Image>();
    GameObject* go =
        Inactive("Blinker", [&](GameObject& g) { g.AddComponent<ActiveInActive>()->obj = image; });
    go->SetActive(true);
    auto* blink = go->GetComponent<ActiveInActive>();
    // Steps fall at 0.3 s and 0.6 s. At 0.25 s nothing has happened yet; the first step sets
    // `isActive` and leaves the already visible image enabled; only the second, seen at 0.65 s,
    // hides it.
    Run(0.25);
    EXPECT_TRUE(image->enabled());
    EXPECT_FALSE(blink->isActive);
    Run(0.1);
    EXPECT_TRUE(blink->isActive);
    EXPECT_TRUE(image->enabled());
    Run(0.3);
    EXPECT_FALSE(blink->isActive);
    EXPECT_FALSE(image->enabled());
    go->SetActive(false);
    // Steps at 0.9, 1.2 and 1.5 s would fall in this second. Three flips would leave `isActive`
    // true, so finding it false shows that none ran.
    Run(1);
    EXPECT_FALSE(blink->isActive) << "the blinking stops with the object";
}

TEST_F(Behaviours, EnableAfterTimeShowsItsObjectThreeSecondsAfterActivation) {
    GameObject* target = GameObject::Create("Hint");
    target->SetActive(false);
    GameObject* go =
        Inactive("Timer", [&](GameObject& g) { g.AddComponent<EnableAfterTime>()->obj = target; });
    go->SetActive(true);
    // The two runs bracket the delay: still hidden at 2.9 s, shown by 3.1 s.
    Run(2.9);
    EXPECT_FALSE(target->activeSelf());
    Run(0.2);
    EXPECT_TRUE(target->activeSelf());
}

struct TurnCase {
    const char* name;
    const char* key;  // nullptr: no key
    const char* chosen;
};
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}
class Turn : public Behaviours, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turn, ArrowKeysChooseOneAnimatorBoolean) {
    GameObject* model = GameObject::Create("Model");
    auto* animator = model->AddComponent<Animator>();
    model->AddComponent<LeftRightAnimation>();
    // Starts out true, so the arrow cases must clear it as well as set their own boolean, and the
    // case without a key must leave it alone.
    animator->SetBool("ideal", true);
    World::Get().Tick(kBehaviourFrame);  // Start finds the animator
    Input::BeginFrame();
    if (GetParam().key) Input::SetKey(GetParam().key, true);
    World::Get().Tick(kBehaviourFrame);
    // All three are checked each time: with "left" held, `leftturn` must be true and both others
    // false.
    for (const char* b : {"ideal", "leftturn", "rightturn"}) {
        const bool expected =
            GetParam().chosen ? std::string(b) == GetParam().chosen : std::string(b) == "ideal";
        EXPECT_EQ(animator->GetBool(b), expected) << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Turn,
                         ::testing::Values(TurnCase{"Left", "left", "leftturn"},
                                           TurnCase{"Right", "right", "rightturn"},
                                           TurnCase{"NoKey", nullptr, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stands in for the challenge mission's controls when the mission folder is not linked in.
class ControlsStandIn : public Behaviour {
public:
    // Counted rather than flagged, so a second activation would fail the test too.
    int activations = 0;
    void ActivateControls() { ++activations; }
};

TEST_F(Behaviours, BlackScreenEndsTheIntroAndHandsOverTheControls) {
    if (!TypeRegistry::Find("NChallengeControl")) {
        // Static, so the registration outlives this test. If the test is repeated in the same
        // process, the name is found and not registered again.
        static Registration<ControlsStandIn, Behaviour> standIn("NChallengeControl", [](auto& t) {
            t.Method("ActivateControls", &ControlsStandIn::ActivateControls);
        });
    }
    if (!TypeRegistry::Of<ControlsStandIn>())
        GTEST_SKIP() << "the real NChallengeControl is linked in; its own tests cover it";
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* black = GameObject::Create("Black");
    black->transform()->SetParent(canvas->transform());
    auto* rect = black->AddComponent<RectTransform>();
    // The dialog starts active, the black screen and the reset button inactive, and the alpha at
    // 0, so every check below needs a change made by the call.
    black->AddComponent<CanvasGroup>()->alpha = 0;
    black->SetActive(false);
    GameObject* dialog = GameObject::Create("Objective");
    GameObject* reset = GameObject::Create("Reset");
    reset->SetActive(false);
    GameObject* mission = GameObject::Create("Challenge");
    auto* controls = mission->AddComponent<ControlsStandIn>();
    auto* anim = GameObject::Create("CM vcam1")->AddComponent<BlackScreenAnim>();
    anim->blackScreen = rect;
    anim->nChallengeControls = mission;
    anim->challengeObjectDialog = dialog;
    anim->resetButton = reset;

    anim->BlackScreenAlphaFull();
    // No tick has run since the call, so the dialog, the black screen, the reset button and the
    // controls must all be switched within it; only the fade takes time.
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_TRUE(black->activeSelf());
    EXPECT_TRUE(reset->activeSelf());
    EXPECT_EQ(controls->activations, 1);
    Run(1.0);
    EXPECT_NEAR(black->GetComponent<CanvasGroup>()->alpha, 1, 1e-4);
    // Now 2.5 s after the call: the screen was fully black at 1 s and has cleared again without a
    // further call.
    Run(1.5);
    EXPECT_NEAR(black->GetComponent<CanvasGroup>()->alpha, 0, 1e-4);

    anim->EnableChallengeObjectDialog();
    EXPECT_TRUE(dialog->activeSelf());
}

TEST_F(Behaviours, BlackScreenWithoutTheControlsSaysWhichFieldIsWrong) {
    auto* anim = GameObject::Create("CM vcam1")->AddComponent<BlackScreenAnim>();
    GameObject* black = GameObject::Create("Black");
    anim->blackScreen = black->AddComponent<RectTransform>();
    anim->challengeObjectDialog = GameObject::Create("Objective");
    anim->resetButton = GameObject::Create("Reset");
    // An object that exists but lacks the component, with the other fields filled in, so this
    // field is the only one the message can blame.
    anim->nChallengeControls = GameObject::Create("Nothing here");
    try {
        anim->BlackScreenAlphaFull();
        // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
        FAIL() << "the missing controls went unnoticed";
    } catch (const NullReferenceException& e) {
        // The whole text is compared, including the object's name, so renaming the object above
        // means changing this string as well.
        EXPECT_STREQ(e.what(),
                     "BlackScreenAnim on 'CM vcam1': nChallengeControls holds no "
                     "NChallengeControl");
    }
}

}  // namespace
}  // namespace quill::test
