/*
 * Drives the tween system through a real World, frame by frame, and compares positions, colours,
 * callback counts and log lines with values worked out by hand. A test creates objects, starts
 * tweens through the static Tween calls and then advances time with Frames, which ticks the World
 * by 1/60 s unless told otherwise, so a 1 s tween spans 60 ticks. The World, the tweens and the
 * time scale are shared by the whole process, so the fixture resets the World before and after a
 * test. Tables of cases feed the parameterised suites for timing, easing, counted loops and
 * animated properties.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace quill::test {
namespace {

// Stand-ins for the UI's opacity group and graphics: the tween system only sees their fields.
class FadeGroup : public Behaviour {
public:
    float alpha = 1;
};
class Tinted : public Behaviour {
public:
    Color color = Color::white();
};
// Runs a function once from its first Update.
class OnUpdate : public Behaviour {
public:
    std::function<void()> run;
    void Update() override {
        // The function moves into a local before the call, so it stays alive while it runs even if
        // its body assigns a new function to run.
        if (auto f = std::move(run)) f();
    }
};

// Tweens reach these components through their registered field names. Renaming "alpha" here or
// "color" below would leave the opacity and colour tests with nothing to drive.
Registration<FadeGroup, Behaviour> fadeGroupType("TweenTestGroup", [](auto& t) {
    t.Field("alpha", &FadeGroup::alpha);
});
Registration<Tinted, Behaviour> tintedType("TweenTestGraphic",
                                           [](auto& t) { t.Field("color", &Tinted::color); });
Registration<OnUpdate, Behaviour> onUpdateType("TweenTestOnUpdate", [](auto&) {});

// The frame counts written in the tests follow from this step: 1 s is 60 ticks, 0.5 s is 30, 0.3 s
// is 18 and 0.25 s is 15. Changing it means working those counts out again.
constexpr double kFrame = 1.0 / 60;

// Every line logged while it lives.
struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;
    // The capture holds this, so the object must stay where it was built and must not be copied.
    // Members are initialised in the order they are declared, so lines has to stay above id to
    // exist before the first message can arrive.
    int id = Debug::AddCapture([this](LogLevel l, const std::string& m) {
        lines.push_back({l, m});
    });
    ~LogCapture() { Debug::RemoveCapture(id); }
    bool Has(LogLevel level, const std::string& fragment) const {
        for (auto& [l, m] : lines)
            if (l == level && m.find(fragment) != std::string::npos) return true;
        return false;
    }
    size_t Count(LogLevel level) const {
        size_t n = 0;
        for (auto& line : lines) n += line.first == level;
        return n;
    }
};

class TweenTest : public ::testing::Test {
protected:
    // Resetting on both sides isolates a test from its neighbours. The reset afterwards also drops
    // tweens that are still running, such as endless loops, whose callbacks may refer to locals of
    // a test body that has already returned.
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }
    static void Frames(int n, double frame = kFrame) {
        for (int i = 0; i < n; ++i) World::Get().Tick(frame);
    }
    static GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        // With false the child keeps its local values under the new parent instead of its place in
        // the world. The Properties cases rely on this: a child of a parent at x = 10 starts at
        // world x = 10 with local scale 1.
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
};

// A tolerance of 0 asks for equality, because EXPECT_NEAR accepts a difference no larger than the
// tolerance. Tests use that for objects that must not have moved.
void ExpectNear(const Vector3& got, const Vector3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// ---- timing ----

struct TimingCase {
    const char* name;
    float timeScale;
    float seconds;    // of game time; short when time is almost stopped, so the run stays quick
    bool fromUpdate;  // started by a component's Update rather than between frames
    double frame = kFrame;  // 1/50 s is a float a hair short, so 50 of them sum to under 1
};
// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// the struct. Failure messages then show the case name instead of the raw bytes of the struct. The
// other case structs do the same.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class MoveTiming : public TweenTest, public ::testing::WithParamInterface<TimingCase> {};

// Walks one tween to its middle, to the frame before its end and then over the end. An arrival one
// frame early fails the checks before the last step, and one frame late fails the checks after it.
TEST_P(MoveTiming, ArrivesExactlyWhenItsTimeIsUpAndCallsBackOnce) {
    const TimingCase& c = GetParam();
    Time::timeScale = c.timeScale;
    GameObject* truck = Make("Truck");
    const Vector3 from{1, 2, 3}, to{5, 2, -1};
    truck->transform()->SetPosition(from);
    int completions = 0;
    TweenHandle h;
    // Both ways of starting share this lambda. It captures the locals by reference, so the handle
    // is filled in even when the component runs it inside a tick.
    auto start = [&] {
        h = Tween::Move(truck, to, c.seconds).SetOnComplete([&] { ++completions; });
    };
    if (c.fromUpdate) {
        truck->AddComponent<OnUpdate>()->run = start;
        // This tick runs the component's first Update, which starts the tween. The position check
        // below expects no movement yet, so the starting frame does not count towards the duration
        // and both ways of starting need the same number of frames afterwards.
        Frames(1, c.frame);
    } else {
        start();
    }
    ASSERT_TRUE(h.IsActive());
    ExpectNear(truck->transform()->position(), from, 0);

    // Game time per tick is the frame length times the time scale. Normal time gives 1 / (1/60) =
    // 60 frames, the nearly paused case 0.01 / (1/60 * 0.001) = 600, and 1/50 s frames give 50.
    // Rounding absorbs the float error in the division, and the halves below need an even count.
    const int frames = int(std::lround(c.seconds / (c.frame * c.timeScale)));
    Frames(frames / 2, c.frame);
    ExpectNear(truck->transform()->position(), Vector3::Lerp(from, to, 0.5f), 1e-3f);
    // Together with the first half this makes frames - 1 ticks, so for 60 frames the tween stands
    // at 59/60 of the way. It must be short of the target, still active and not yet reported as
    // complete.
    Frames(frames / 2 - 1, c.frame);
    ExpectNear(truck->transform()->position(),
               Vector3::Lerp(from, to, float(frames - 1) / float(frames)), 1e-3f);
    EXPECT_GT(Vector3::Distance(truck->transform()->position(), to), 0);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(completions, 0);

    Frames(1, c.frame);
    // The end is compared with EXPECT_EQ, not with a tolerance: the last step has to land on the
    // target itself, whatever rounding error the summed frame times carry.
    const Vector3 at = truck->transform()->position();
    EXPECT_EQ(at.x, to.x);
    EXPECT_EQ(at.y, to.y);
    EXPECT_EQ(at.z, to.z);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completions, 1);
    // Extra ticks after the end would expose a second completion call or a tween that was finished
    // but kept in the list.
    Frames(5, c.frame);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::Count(), 0u);
}

const TimingCase kTiming[] = {
    {"NormalTime", 1.0f, 1.0f, false},
    {"NormalTimeFromUpdate", 1.0f, 1.0f, true},
    {"AlmostPaused", 0.001f, 0.01f, false},
    {"AlmostPausedFromUpdate", 0.001f, 0.01f, true},
    {"FiftyFramesASecond", 1.0f, 1.0f, false, 1.0 / 50},
};
INSTANTIATE_TEST_SUITE_P(Cases, MoveTiming, ::testing::ValuesIn(kTiming),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsTakenWhenItEnds) {
    GameObject* go = Make("Shine");
    // The delay and the move take 30 frames each. The object is put at x = 2 halfway through the
    // wait, so the move runs from 2 to 10 and stands at 2 + 8 * 0.5 = 6 after 45 frames. A start
    // value taken at creation would give 5 there.
    TweenHandle h = Tween::MoveX(go, 10, 0.5f).SetDelay(0.5f);
    Frames(15);
    EXPECT_EQ(go->transform()->position().x, 0);
    EXPECT_TRUE(h.IsActive());
    go->transform()->SetPosition({2, 0, 0});  // moved by someone else while it waits
    Frames(15);
    EXPECT_NEAR(go->transform()->position().x, 2, 1e-3);
    Frames(15);
    EXPECT_NEAR(go->transform()->position().x, 6, 1e-3);
    Frames(15);
    EXPECT_EQ(go->transform()->position().x, 10);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, UnscaledTweenIgnoresTheTimeScale) {
    Time::timeScale = 0.001f;
    GameObject* scaled = Make("Scaled");
    GameObject* unscaled = Make("Unscaled");
    Tween::MoveX(scaled, 1, 1);
    // Two equal tweens run side by side at a thousandth of normal speed. After 60 frames the
    // unscaled one has used its full second and ended, while the scaled one has had 60 * 1/60 *
    // 0.001 = 0.001 s and stands at x = 0.001.
    TweenHandle h = Tween::MoveX(unscaled, 1, 1).SetIgnoreTimeScale();
    Frames(30);
    EXPECT_NEAR(unscaled->transform()->position().x, 0.5, 1e-3);
    Frames(30);
    EXPECT_EQ(unscaled->transform()->position().x, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_NEAR(scaled->transform()->position().x, 60 * kFrame * 0.001, 1e-5);
    EXPECT_TRUE(Tween::IsTweening(scaled));
}

// ---- easing ----

struct EaseCase {
    const char* name;
    Ease ease;
    double quarter;  // value at t = 0.25, from the curve's definition
    double half;
};
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.name;
}

const double kPi = 3.14159265358979323846;
const EaseCase kEases[] = {
    {"Linear", Ease::Linear, 0.25, 0.5},
    {"InQuad", Ease::InQuad, 0.25 * 0.25, 0.5 * 0.5},
    {"OutQuad", Ease::OutQuad, 1 - 0.75 * 0.75, 1 - 0.5 * 0.5},
    {"InOutQuad", Ease::InOutQuad, 2 * 0.25 * 0.25, 0.5},
    {"InCubic", Ease::InCubic, 0.25 * 0.25 * 0.25, 0.5 * 0.5 * 0.5},
    {"OutCubic", Ease::OutCubic, 1 - 0.75 * 0.75 * 0.75, 1 - 0.5 * 0.5 * 0.5},
    {"InOutCubic", Ease::InOutCubic, 4 * 0.25 * 0.25 * 0.25, 0.5},
    {"InSine", Ease::InSine, 1 - std::cos(kPi / 8), 1 - std::cos(kPi / 4)},
    {"OutSine", Ease::OutSine, std::sin(kPi / 8), std::sin(kPi / 4)},
    {"InOutSine", Ease::InOutSine, (1 - std::cos(kPi / 4)) / 2, 0.5},
};

class Easing : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(Easing, CurveHasExactEndsAndItsDefinedInnerValues) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(EaseValue(c.ease, 0), 0);
    EXPECT_EQ(EaseValue(c.ease, 1), 1);
    // Input outside 0 to 1 must be held at the nearer end. An unclamped InQuad would give 0.25 at
    // -0.5 instead of 0.
    EXPECT_EQ(EaseValue(c.ease, -0.5f), 0);
    EXPECT_EQ(EaseValue(c.ease, 1.5f), 1);
    EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.quarter, 1e-6);
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-6);
}

TEST_P(Easing, TweenFollowsItsCurve) {
    const EaseCase& c = GetParam();
    GameObject* dot = Make("Dot");
    Tween::MoveY(dot, 2, 1).SetEase(c.ease);
    Frames(15);
    // The dot goes from 0 to 2 in 60 frames, so frame 15 is t = 0.25 and frame 30 is t = 0.5. With
    // OutQuad that puts it at 0.875 and then at 1.5.
    EXPECT_NEAR(dot->transform()->position().y, 2 * c.quarter, 1e-4);
    Frames(15);
    EXPECT_NEAR(dot->transform()->position().y, 2 * c.half, 1e-4);
    Frames(30);
    EXPECT_EQ(dot->transform()->position().y, 2);
}

INSTANTIATE_TEST_SUITE_P(Curves, Easing, ::testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- loops ----

TEST_F(TweenTest, PingPongGoesThereAndBackEachLegItsDurationWithoutEnd) {
    GameObject* pin = Make("PickPoint");
    int completions = 0;
    TweenHandle h =
        Tween::ScaleX(pin, 2, 0.5f).SetLoopPingPong().SetOnComplete([&] { ++completions; });
    // Frames from the start (30 per leg) and the share of the way to the target.
    const struct {
        int frame;
        // The scale starts at 1 and aims for 2, so the expected value is 1 + share. Frame 45 is 15
        // frames into the way back, hence 0.5, and frame 600 ends the tenth round trip, back at
        // the start.
        float share;
    } kPoints[] = {{15, 0.5f}, {30, 1}, {45, 0.5f}, {60, 0}, {75, 0.5f}, {90, 1}, {600, 0}};
    int at = 0;
    for (auto [frame, share] : kPoints) {
        // The points hold absolute frame numbers, so this advances by the difference from the
        // previous point. They must stay in ascending order.
        Frames(frame - at);
        at = frame;
        EXPECT_NEAR(pin->transform()->localScale().x, 1 + share, 1e-4) << "frame " << frame;
        EXPECT_EQ(pin->transform()->localScale().y, 1);
        EXPECT_TRUE(h.IsActive()) << "frame " << frame;
    }
    EXPECT_EQ(completions, 0);
}

struct LoopCase {
    const char* name;
    std::function<void(TweenHandle&)> loop;
    int lastFrame;   // 30 frames per leg
    int probeFrame;  // a frame along the way
    float probeShare;
    float endShare;  // where it stops, as a share of the way to the target
};
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class Loops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, CountedLoopsEndOnTheirLastFrameAtTheirEndValueAndCallBackOnce) {
    const LoopCase& c = GetParam();
    GameObject* go = Make("Button");
    int completions = 0;
    TweenHandle h = Tween::MoveLocalX(go, 4, 0.5f).SetOnComplete([&] { ++completions; });
    // The loop mode is set through the handle after the tween was created but before its first
    // tick, so it applies from the first leg.
    c.loop(h);
    Frames(c.probeFrame);
    EXPECT_NEAR(go->transform()->localPosition().x, 4 * c.probeShare, 1e-3);
    // Stops one frame short of the end, for example 75 + 44 = 119 of 120, so that the single tick
    // after it is the one that must finish the tween.
    Frames(c.lastFrame - 1 - c.probeFrame);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(go->transform()->localPosition().x, 4 * c.endShare);
    EXPECT_FALSE(h.IsActive());
    Frames(30);
    EXPECT_EQ(completions, 1);
}

// A ping-pong count counts round trips and a restart count counts single legs. Two round trips are
// 4 * 30 = 120 frames and end at the start, while three restarts are 3 * 30 = 90 frames and end at
// the target. Frame 75 of the first case is 15 frames into the third leg, halfway out again.
const LoopCase kLoops[] = {
    {"PingPongTwice", [](TweenHandle& h) { h.SetLoopPingPong(2); }, 120, 75, 0.5f, 0},
    {"RestartThrice", [](TweenHandle& h) { h.SetLoopCount(3); }, 90, 45, 0.5f, 1},
    {"PingPongCountSetLater", [](TweenHandle& h) { h.SetLoopPingPong().SetLoopCount(1); }, 60, 45,
     0.5f, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, Loops, ::testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- callbacks ----

TEST_F(TweenTest, CompletionCallMayStartTheNextTweenOfTheSameObject) {
    // A loading dot: up with one tween, down with a second started when the first completes.
    GameObject* dot = Make("Dot");
    int ups = 0, downs = 0;
    Tween::MoveY(dot, 1, 0.25f).SetEase(Ease::OutQuad).SetOnComplete([&] {
        ++ups;
        // The final value has to be written before the completion call runs. The second tween aims
        // at y - 1, and the test expects it to end at exactly 0, so y must already be 1 here.
        const float y = dot->transform()->position().y;
        Tween::MoveY(dot, y - 1, 0.25f).SetEase(Ease::InQuad).SetOnComplete([&] { ++downs; });
    });
    Frames(15);
    EXPECT_EQ(dot->transform()->position().y, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(Tween::IsTweening(dot));
    EXPECT_EQ(Tween::Count(), 1u);
    Frames(7);
    // The tween started inside the callback takes no step in the frame that created it, so after 7
    // more frames it is at 7/15 of its time. InQuad gives about 0.218 there, which puts the dot
    // near 0.782.
    EXPECT_NEAR(dot->transform()->position().y, 1 - EaseValue(Ease::InQuad, 7 / 15.0f), 1e-4);
    Frames(8);
    EXPECT_EQ(dot->transform()->position().y, 0);
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(Tween::IsTweening(dot));
    Frames(30);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 1);
}

TEST_F(TweenTest, ThrowingCallbackAndSetterAreLoggedAndOtherTweensGoOn) {
    LogCapture log;
    GameObject* owner = Make("Owner");
    GameObject* other = Make("Other");
    int sets = 0;
    // This setter throws on its first call, and 30 frames follow, so a tween that survived the
    // exception would raise sets above 1. The other two tweens show that neither exception stops
    // the tick from reaching the rest.
    Tween::Value(owner, 0.0f, 1.0f, 1.0f, [&](float) {
        ++sets;
        throw std::runtime_error("bad setter");
    });
    Tween::MoveX(other, 1, 0.25f).SetOnComplete([] { throw std::runtime_error("bad callback"); });
    TweenHandle last = Tween::MoveY(other, 1, 0.5f);
    Frames(30);
    EXPECT_EQ(sets, 1);  // the tween ended at its first throw
    EXPECT_FALSE(Tween::IsTweening(owner));
    EXPECT_TRUE(log.Has(LogLevel::Error, "tween Value on 'Owner': bad setter"));
    // The log names the kind of tween, not the call that made it: a tween started with MoveX is
    // reported as Move.
    EXPECT_TRUE(log.Has(LogLevel::Error, "completion of tween Move on 'Other': bad callback"));
    EXPECT_EQ(other->transform()->position().y, 1);
    EXPECT_FALSE(last.IsActive());
}

// ---- cancelling, destroying, resetting ----

TEST_F(TweenTest, CancelPerObjectStopsAllItsTweensWhereTheyAre) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    int doneA = 0, doneB = 0;
    Tween::MoveX(a, 1, 1).SetOnComplete([&] { ++doneA; });
    Tween::Scale(a, {2, 2, 2}, 1).SetOnComplete([&] { ++doneA; });
    Tween::MoveX(b, 1, 1).SetOnComplete([&] { ++doneB; });
    Frames(30);
    const Vector3 pos = a->transform()->position(), scale = a->transform()->localScale();
    EXPECT_GT(pos.x, 0);
    Tween::Cancel(a->transform());  // a component names its object
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_TRUE(Tween::IsTweening(b));
    EXPECT_EQ(Tween::Count(), 1u);
    // Object a was stopped after 30 of its 60 frames, so these 60 would carry it to its target if
    // either tween had survived. They also let b finish, which shows that the cancel left other
    // objects alone.
    Frames(60);
    ExpectNear(a->transform()->position(), pos, 0);
    ExpectNear(a->transform()->localScale(), scale, 0);
    EXPECT_EQ(b->transform()->position().x, 1);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);
}

TEST_F(TweenTest, CancelAllStopsEveryTweenIncludingDelayedOnes) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    int done = 0;
    TweenHandle ha = Tween::MoveX(a, 1, 1).SetOnComplete([&] { ++done; });
    TweenHandle hb = Tween::RotateAround(b, Vector3::forward(), 75, 1).SetLoopPingPong();
    TweenHandle hd = Tween::MoveY(b, 1, 1).SetDelay(2).SetOnComplete([&] { ++done; });
    Frames(30);
    const Vector3 pos = a->transform()->position();
    const Quaternion rot = b->transform()->localRotation();
    EXPECT_EQ(Tween::Count(), 3u);
    Tween::CancelAll();
    EXPECT_EQ(Tween::Count(), 0u);
    EXPECT_FALSE(ha.IsActive() || hb.IsActive() || hd.IsActive());
    // The delayed tween would need 120 frames of waiting and 60 of moving, 180 in total. With the
    // 30 already run, 200 more take it past that point, so an uncancelled one would show up in y
    // and in done.
    Frames(200);
    ExpectNear(a->transform()->position(), pos, 0);
    EXPECT_EQ(b->transform()->localRotation(), rot);
    EXPECT_EQ(b->transform()->position().y, 0);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, HandleCancelStopsOnlyThatTween) {
    GameObject* go = Make("Go");
    TweenHandle x = Tween::MoveX(go, 1, 1);
    TweenHandle y = Tween::MoveY(go, 1, 1);
    Frames(30);
    // Both tweens belong to the same object, so the handle has to pick out one of them. After 30
    // more frames x still stands where it was cancelled, while y has reached its target.
    x.Cancel();
    const float xAt = go->transform()->position().x;
    Frames(30);
    EXPECT_EQ(go->transform()->position().x, xAt);
    EXPECT_EQ(go->transform()->position().y, 1);
    // A handle to an ended tween does nothing.
    x.SetDelay(1).SetEase(Ease::InQuad).SetLoopPingPong();
    EXPECT_FALSE(x.IsActive());
    EXPECT_FALSE(y.IsActive());
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenSilently) {
    LogCapture log;
    GameObject* go = Make("Gone");
    GameObject* child = Make("Graphic", go);
    // The child carries a colour for Tween::Alpha to drive. Without it the tween would log its
    // warning about a missing 'alpha', and the check for an empty log below would fail.
    child->AddComponent<Tinted>();
    int done = 0;
    TweenHandle h = Tween::MoveX(go, 1, 1).SetOnComplete([&] { ++done; });
    Tween::Alpha(go, 0, 1).SetOnComplete([&] { ++done; });
    Frames(10);
    Destroy(go);
    // Checked before the next tick: the tweens have to stop counting as soon as their target is
    // destroyed, not at the following update.
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(Tween::IsTweening(go));
    EXPECT_EQ(Tween::Count(), 0u);
    Frames(120);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
}

TEST_F(TweenTest, WorldResetDropsEveryTweenAndTweensWorkAfterIt) {
    int sets = 0, done = 0;
    GameObject* old = Make("Old");
    TweenHandle moving = Tween::MoveX(old, 1, 1).SetOnComplete([&] { ++done; });
    Tween::Value(old, 0.0f, 1.0f, 1.0f, [&](float) { ++sets; });
    Frames(10);
    // The setter has run during the first 10 frames. Keeping the count here lets the last part of
    // the test show that the dropped tween made no further calls once the World ticks again.
    const int setsBefore = sets;
    World::Get().Reset();
    EXPECT_EQ(Tween::Count(), 0u);
    EXPECT_FALSE(moving.IsActive());

    GameObject* fresh = Make("Fresh");
    TweenHandle h = Tween::MoveX(fresh, 1, 1).SetOnComplete([&] { ++done; });
    Frames(60);
    EXPECT_EQ(sets, setsBefore);
    EXPECT_EQ(fresh->transform()->position().x, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, TweensOfTheSamePropertyRunSideBySide) {
    GameObject* go = Make("Go");
    int done = 0;
    Tween::MoveX(go, 1, 1).SetOnComplete([&] { ++done; });
    Frames(30);
    // The first tween is halfway, at 0.5, and has 30 frames left. The new one also lasts 30
    // frames, so both end on the same tick and creation order decides which value stays.
    Tween::MoveX(go, -1, 0.5f).SetOnComplete([&] { ++done; });
    EXPECT_EQ(Tween::Count(), 2u);
    Frames(30);
    // Both end on this frame; the later one writes last.
    EXPECT_EQ(go->transform()->position().x, -1);
    EXPECT_EQ(done, 2);
}

// ---- properties ----

struct PropertyCase {
    const char* name;
    std::function<void(GameObject*)> start;  // a 1 s tween of the object (a child of "Parent")
    std::function<float(GameObject*)> read;
    float half;
    float end;
};
void PrintTo(const PropertyCase& c, std::ostream* os) {
    *os << c.name;
}

class Properties : public TweenTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(Properties, ReachHalfWayAndThenTheirTarget) {
    const PropertyCase& c = GetParam();
    GameObject* parent = Make("Parent");
    // The parent is moved and scaled so that world and local values differ. A local tween that
    // wrote world values, or the reverse, would miss the expected numbers.
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* go = Make("Go", parent);
    // Starting from black makes the colour cases measurable: a channel that goes from 0 to 1 reads
    // 0.5 halfway, whereas a white start would already be at its end.
    go->AddComponent<Tinted>()->color = Color::black();
    c.start(go);
    Frames(30);
    EXPECT_NEAR(c.read(go), c.half, 1e-3);
    Frames(30);
    EXPECT_NEAR(c.read(go), c.end, 1e-4);
    EXPECT_FALSE(Tween::IsTweening(go));
}

Transform* T(GameObject* go) {
    return go->transform();
}
// The half values follow from the start state. MoveWorld goes from the parent's x = 10 to 14 and
// so passes 12. Some cases read the sum of two axes to catch an unwanted write: ScaleY to 0 gives
// 0.5 + 1 = 1.5 halfway and 0 + 1 = 1 at the end.
const PropertyCase kProperties[] = {
    {"MoveWorld",
     [](GameObject* g) {
         Tween::Move(g, {14, 2, 0}, 1);
     },
     [](GameObject* g) { return T(g)->position().x; }, 12, 14},
    {"MoveWorldY", [](GameObject* g) { Tween::MoveY(g, 4, 1); },
     [](GameObject* g) { return T(g)->position().y; }, 2, 4},
    {"MoveLocal",
     [](GameObject* g) {
         Tween::MoveLocal(g, {0, 0, 3}, 1);
     },
     [](GameObject* g) { return T(g)->localPosition().z; }, 1.5f, 3},
    {"MoveLocalZLeavesOtherAxes",
     [](GameObject* g) {
         T(g)->SetLocalPosition({7, 0, 0});
         Tween::MoveLocalZ(g, 3, 1);
     },
     [](GameObject* g) { return T(g)->localPosition().x + T(g)->localPosition().z; }, 8.5f, 10},
    {"Scale",
     [](GameObject* g) {
         Tween::Scale(g, {3, 3, 3}, 1);
     },
     [](GameObject* g) { return T(g)->localScale().z; }, 2, 3},
    {"ScaleY", [](GameObject* g) { Tween::ScaleY(g, 0, 1); },
     [](GameObject* g) { return T(g)->localScale().y + T(g)->localScale().x; }, 1.5f, 1},
    {"RotateWorld",
     [](GameObject* g) {
         Tween::Rotate(g, {0, 90, 0}, 1);
     },
     [](GameObject* g) { return T(g)->eulerAngles().y; }, 45, 90},
    {"RotateLocal",
     [](GameObject* g) {
         Tween::RotateLocal(g, {30, 0, 0}, 1);
     },
     [](GameObject* g) { return T(g)->localEulerAngles().x; }, 15, 30},
    {"RotateAroundScreenAxis",
     [](GameObject* g) { Tween::RotateAround(g, Vector3::forward(), 75, 1); },
     [](GameObject* g) { return T(g)->localEulerAngles().z; }, 37.5f, 75},
    // More than a turn, the long way round: half way is 225 degrees past the start.
    {"RotateAroundMoreThanATurn",
     [](GameObject* g) {
         // The start of 10 degrees plus half of 450 gives 235, and the full 450 gives 460, which
         // reads as 100 after one whole turn. A shortest-path turn would cover just 90 degrees and
         // pass 55 halfway.
         T(g)->SetLocalEulerAngles({0, 0, 10});
         Tween::RotateAround(g, Vector3::forward(), 450, 1);
     },
     [](GameObject* g) { return T(g)->localEulerAngles().z; }, 235, 100},
    {"FromGivenValue", [](GameObject* g) { Tween::MoveLocalX(g, 4, 1).SetFrom(2.0f); },
     [](GameObject* g) { return T(g)->localPosition().x; }, 3, 4},
    {"FromGivenEuler",
     [](GameObject* g) {
         Tween::RotateLocal(g, {0, 0, 60}, 1).SetFrom(Vector3{0, 0, 20});
     },
     [](GameObject* g) { return T(g)->localEulerAngles().z; }, 40, 60},
    {"ValueFloat",
     [](GameObject* g) {
         Tween::Value(g, 1.0f, 5.0f, 1, [g](float v) { T(g)->SetLocalScale({v, 1, 1}); });
     },
     [](GameObject* g) { return T(g)->localScale().x; }, 3, 5},
    {"ValueVector",
     [](GameObject* g) {
         Tween::Value(g, Vector3{0, 0, 0}, Vector3{0, 6, 0}, 1,
                      [g](const Vector3& v) { T(g)->SetLocalPosition(v); });
     },
     [](GameObject* g) { return T(g)->localPosition().y; }, 3, 6},
    {"ValueColour",
     [](GameObject* g) {
         Tween::Value(g, Color::black(), Color::white(), 1,
                      [g](const Color& c) { g->GetComponent<Tinted>()->color = c; });
     },
     [](GameObject* g) { return g->GetComponent<Tinted>()->color.g; }, 0.5f, 1},
    {"ColourOfItsGraphic", [](GameObject* g) { Tween::Color(g, Color::blue(), 1); },
     [](GameObject* g) { return g->GetComponent<Tinted>()->color.b; }, 0.5f, 1},
};
INSTANTIATE_TEST_SUITE_P(Kinds, Properties, ::testing::ValuesIn(kProperties),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, PingPongRotationTurnsToItsAngleAndBack) {
    GameObject* steering = Make("Steering");
    Tween::RotateAround(steering->transform(), Vector3::forward(), 75, 1).SetLoopPingPong();
    Frames(60);
    EXPECT_NEAR(steering->transform()->localEulerAngles().z, 75, 1e-3);
    Frames(60);
    // The return is measured as the angle between two rotations, because a z angle a hair below
    // zero could read as almost 360 although the object is back in place.
    EXPECT_NEAR(Quaternion::Angle(steering->transform()->localRotation(), Quaternion::identity()),
                0, 1e-2);
    EXPECT_TRUE(Tween::IsTweening(steering));
}

// ---- opacity and colour by reflection ----

TEST_F(TweenTest, AlphaReachesGraphicsAndGroupsBelowTheTargetThroughTheirFields) {
    GameObject* dialog = Make("Dialog");
    auto* back = dialog->AddComponent<Tinted>();
    auto* title = Make("Title", dialog)->AddComponent<Tinted>();
    // The lower starting opacity shows that the graphics fade from their own values: halfway this
    // one is at 0.8 * 0.5 = 0.4 while the others are at 0.5.
    title->color = {1, 0, 0, 0.8f};
    GameObject* panel = Make("Panel", dialog);
    auto* group = panel->AddComponent<FadeGroup>();
    auto* panelImage = panel->AddComponent<Tinted>();
    auto* icon = Make("Icon", panel)->AddComponent<Tinted>();
    GameObject* hidden = Make("Hidden", dialog);
    auto* hiddenImage = hidden->AddComponent<Tinted>();
    // An inactive object below the target must fade as well, so that it has the right opacity if
    // it is shown later.
    hidden->SetActive(false);
    auto* untouched = Make("Elsewhere")->AddComponent<Tinted>();

    Tween::Alpha(dialog->transform(), 0, 0.5f);
    Frames(15);
    EXPECT_NEAR(back->color.a, 0.5, 1e-4);
    EXPECT_NEAR(title->color.a, 0.4, 1e-4);
    EXPECT_NEAR(group->alpha, 0.5, 1e-4);
    EXPECT_NEAR(hiddenImage->color.a, 0.5, 1e-4);
    // The group covers its own graphics and everything below it.
    EXPECT_EQ(panelImage->color.a, 1);
    EXPECT_EQ(icon->color.a, 1);
    EXPECT_EQ(untouched->color.a, 1);
    // Only alpha is driven: a text recoloured while it fades keeps its new colour.
    EXPECT_EQ(title->color.r, 1);
    // Changes the colour halfway through but keeps the current alpha. If the tween wrote back a
    // whole colour remembered from its start, the red would return in the second half.
    title->color = {0, 1, 0, title->color.a};
    Frames(15);
    EXPECT_EQ(back->color.a, 0);
    EXPECT_EQ(title->color.a, 0);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_EQ(hiddenImage->color.a, 0);
    EXPECT_EQ(title->color.g, 1);
    EXPECT_EQ(title->color.r, 0);
}

TEST_F(TweenTest, ColourPingPongDrivesOnlyTheObjectsOwnGraphics) {
    GameObject* button = Make("ShopButton");
    auto* image = button->AddComponent<Tinted>();
    auto* label = Make("Label", button)->AddComponent<Tinted>();
    const Color start = {0.2f, 0.4f, 0.6f, 1};
    image->color = start;
    Tween::Color(button, Color::green(), 0.3f).SetLoopPingPong();
    // One leg of 0.3 s is 18 frames, so this lands on the turning point, and the next 18 frames
    // end on the start colour. Both ends are compared exactly.
    Frames(18);
    EXPECT_EQ(image->color, Color::green());
    EXPECT_EQ(label->color, Color::white());
    Frames(18);
    EXPECT_EQ(image->color, start);
}

TEST_F(TweenTest, AlphaFromGivenValueStartsEveryGraphicThere) {
    GameObject* banner = Make("Banner");
    auto* a = banner->AddComponent<Tinted>();
    auto* b = Make("Text", banner)->AddComponent<Tinted>();
    // The two graphics begin at 1 and 0.3, but SetFrom replaces both starting values. After one
    // frame of 60 they must agree at 1/60.
    b->color.a = 0.3f;
    Tween::Alpha(banner, 1, 1).SetFrom(0.0f);
    Frames(1);
    EXPECT_NEAR(a->color.a, 1 / 60.0, 1e-4);
    EXPECT_NEAR(b->color.a, 1 / 60.0, 1e-4);
    Frames(59);
    EXPECT_EQ(a->color.a, 1);
    EXPECT_EQ(b->color.a, 1);
}

// ---- mistakes are reported ----

TEST_F(TweenTest, MistakesAreReportedWithTheObjectNamed) {
    LogCapture log;
    GameObject* empty = Make("Empty");
    int done = 0;
    Tween::Alpha(empty, 0, 0.25f).SetOnComplete([&] { ++done; });
    // A number does not fit a tween of vectors, so the SetFrom is reported and ignored. The move
    // keeps its own start and still ends at {1, 1, 1}.
    Tween::Move(empty, {1, 1, 1}, 0.25f).SetFrom(3.0f);
    Frames(15);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "tween Alpha on 'Empty': no component with an 'alpha'"));
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "tween Move on 'Empty': SetFrom takes a vector, got a number"));
    EXPECT_EQ(done, 1);  // its timing still runs
    ExpectNear(empty->transform()->position(), {1, 1, 1}, 0);
    // A null target throws at the call itself, both as a raw pointer and as an empty Ref. The
    // count after it shows that no half-made tween is left behind.
    EXPECT_THROW(Tween::Scale(nullptr, Vector3::one(), 1), NullReferenceException);
    EXPECT_THROW(Tween::MoveX(Ref<GameObject>(), 1, 1), NullReferenceException);
    EXPECT_EQ(Tween::Count(), 0u);
}

}  // namespace
}  // namespace quill::test
