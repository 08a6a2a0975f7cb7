/*
 * Drives a camera through a sequence of shots by ticking the world in fixed steps, and compares
 * its pose, the current shot and the end callback with values worked out by hand. The fixture
 * builds one rig with three child shots of 1, 0.5 and 2 seconds, which at 64 frames a second end
 * on frames 64, 96 and 224. A test starts the director with Play or by activating the rig, then
 * calls Frames to let time pass. The world and the time scale are global, so the fixture resets
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "packages/cinematic/CameraDirector.h"
#include "packages/cinematic/CameraShot.h"

namespace quill {
namespace {

// Frames of 1/64 s add up exactly, so shot boundaries fall on whole frames.
constexpr double kFrame = 1.0 / 64;

// Counts the content-wired end of the intro.
class IntroEnd : public Behaviour {
public:
    int calls = 0;
    void Done() { ++calls; }
};
// Makes the component and its method known by name, which is how the persistent call set up in the
// fixture reaches Done. It is a namespace-scope object, so it is registered before the tests run.
Registration<IntroEnd, Behaviour> introEndType("IntroEnd",
                                               [](auto& t) { t.Method("Done", &IntroEnd::Done); });

class Director : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        cam = GameObject::Create("Cam");
        target = GameObject::Create("Target");
        target->transform()->SetPosition({100, 0, 300});
        GameObject* rig = GameObject::Create("Rig");
        // The rig is inactive while it is being built, so that the director is not enabled before
        // its camera, shots and callback are in place.
        rig->SetActive(false);
        director = rig->AddComponent<CameraDirector>();
        director->camera = cam;
        // A: 1 s linear rise; B: cut to the side, held 0.5 s; C: 2 s eased drive while
        // looking at the target.
        a = AddShot(rig, "A", {0, 10, 0}, {0, 0, 0}, 1, ShotEase::Linear, false);
        b = AddShot(rig, "B", {100, 0, 0}, {0, 90, 0}, 0.5f, ShotEase::Linear, true);
        c = AddShot(rig, "C", {100, 0, 100}, {0, 0, 0}, 2, ShotEase::EaseInOut, false);
        // The target is at (100, 0, 300) and C ends at (100, 0, 100), so looking at it means
        // looking straight along +z, which is the zero rotation expected at the end.
        c->lookAt = target;
        end = rig->AddComponent<IntroEnd>();
        director->onFinished.calls.push_back({end->GetInstanceID(), "Done", false, {}});
        // Has to be off before the rig is activated on the next line, or each test would begin
        // with the sequence already running.
        director->playOnEnable = false;
        rig->SetActive(true);
    }
    void TearDown() override {
        World::Get().Reset();
        Time::timeScale = 1;
    }
    // Parenting the shot to the rig is what puts it in the sequence: the director's own list stays
    // empty, so it plays the children, in the order they were added.
    static CameraShot* AddShot(GameObject* rig, const char* name, Vector3 pos, Vector3 euler,
                               float duration, ShotEase ease, bool cut) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(rig->transform());
        go->transform()->SetPositionAndRotation(pos, Quaternion::Euler(euler));
        auto* s = go->AddComponent<CameraShot>();
        s->duration = duration;
        s->ease = ease;
        s->cut = cut;
        return s;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(kFrame);
    }

    GameObject* cam = nullptr;
    GameObject* target = nullptr;
    CameraDirector* director = nullptr;
    CameraShot *a = nullptr, *b = nullptr, *c = nullptr;
    IntroEnd* end = nullptr;
};

// The pose and state expected a given number of frames after Play, counted from a fresh fixture
// for each row.
struct Key {
    int frame;  // frames after Play
    Vector3 position;
    Vector3 euler;  // expected camera rotation
    int shot;       // -1 once finished
};
void PrintTo(const Key& k, std::ostream* os) {
    *os << "frame " << k.frame;
}

// At frame 128, C has run 32 of its 128 frames, so t = 0.25 and the ease gives 2 * 0.25 * 0.25 =
// 0.125. The camera has gone 12.5 of 100 units along z, and its yaw has turned an eighth of the
// way from 90 to 0, to 78.75 degrees.
const Key kKeys[] = {
    {0, {0, 0, 0}, {0, 0, 0}, 0},               // the camera's own pose at Play
    {32, {0, 5, 0}, {0, 0, 0}, 0},              // A halfway, linear
    {64, {100, 0, 0}, {0, 90, 0}, 1},           // B cuts in at once
    {80, {100, 0, 0}, {0, 90, 0}, 1},           // and holds
    {96, {100, 0, 0}, {0, 90, 0}, 2},           // C starts where B left off
    {128, {100, 0, 12.5f}, {0, 78.75f, 0}, 2},  // a quarter in: in-out eased to 1/8
    {160, {100, 0, 50}, {0, 45, 0}, 2},         // halfway
    {224, {100, 0, 100}, {0, 0, 0}, -1},        // done, facing the target
    {260, {100, 0, 100}, {0, 0, 0}, -1},
};

class ShotTiming : public Director, public ::testing::WithParamInterface<Key> {};

TEST_P(ShotTiming, CameraIsOnTheKeyframedPathAtEachFrame) {
    const Key& k = GetParam();
    director->Play();
    Frames(k.frame);
    EXPECT_EQ(cam->transform()->position(), k.position);
    EXPECT_EQ(cam->transform()->rotation(), Quaternion::Euler(k.euler))
        << "got " << cam->transform()->eulerAngles().y;
    EXPECT_EQ(director->currentShot(), k.shot);
    EXPECT_EQ(director->isPlaying(), k.shot >= 0);
    // The row at frame 260 also expects a single call, so the end must not be raised again on
    // later frames.
    EXPECT_EQ(end->calls, k.shot >= 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ShotTiming, ::testing::ValuesIn(kKeys));

TEST_F(Director, FinishesOnTheFrameTheLastShotEndsAndRaisesOnFinishedOnce) {
    director->Play();
    EXPECT_FLOAT_EQ(director->totalDuration(), 3.5f);
    // 223 frames are 3.484375 s, just short of 3.5 s; the 224th lands on it exactly.
    Frames(223);
    EXPECT_TRUE(director->isPlaying());
    Frames(1);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_FLOAT_EQ(director->time(), 3.5f);
    Frames(30);
    EXPECT_EQ(end->calls, 1);
}

TEST_F(Director, RunsOnScaledTime) {
    Time::timeScale = 0.5f;
    director->Play();
    // 64 frames of 1/64 s at half speed are 0.5 s, half of shot A's rise from 0 to 10.
    Frames(64);  // half a second of game time
    EXPECT_EQ(cam->transform()->position(), (Vector3{0, 5, 0}));
    Time::timeScale = 0;
    // At time scale 0 the sequence stands still but is not over, however many frames pass.
    Frames(100);
    EXPECT_EQ(cam->transform()->position(), (Vector3{0, 5, 0}));
    EXPECT_TRUE(director->isPlaying());
}

TEST_F(Director, LookAtTracksAMovingTarget) {
    director->Play();
    Frames(160);
    target->transform()->SetPosition({300, 0, 50});  // now straight to the camera's right
    Frames(64);                                      // the end of C: the rotation is all look-at
    // The camera ends at (100, 0, 100), so the direction to the moved target is (300 - 100, 0, 50
    // - 100). A rotation fixed when C began would still point along +z.
    EXPECT_EQ(cam->transform()->rotation(), Quaternion::LookRotation({200, 0, -50}));
}

TEST_F(Director, StopAndDeactivationEndWithoutOnFinished) {
    director->Play();
    Frames(10);
    director->Stop();
    Vector3 where = cam->transform()->position();
    // More frames than the full sequence needs, so a director that was still running would have
    // moved the camera.
    Frames(300);
    EXPECT_EQ(cam->transform()->position(), where);
    EXPECT_EQ(director->currentShot(), -1);

    director->playOnEnable = true;
    director->gameObject()->SetActive(false);
    director->gameObject()->SetActive(true);  // activating the rig starts it
    EXPECT_TRUE(director->isPlaying());
    Frames(10);
    director->gameObject()->SetActive(false);
    EXPECT_FALSE(director->isPlaying());
    // Covers both ways of breaking off, since the count is never reset in between: only reaching
    // the end raises the event.
    EXPECT_EQ(end->calls, 0);
}

TEST_F(Director, ExplicitShotListOverridesTheChildren) {
    // C was added last but plays first here. currentShot counts positions in this list, so index 1
    // below is A, not B.
    director->shots = {c, a};
    director->Play();
    EXPECT_FLOAT_EQ(director->totalDuration(), 3.0f);
    Frames(128);  // C over, A at its start, from C's pose
    EXPECT_EQ(director->currentShot(), 1);
    EXPECT_EQ(cam->transform()->position(), (Vector3{100, 0, 100}));
    Frames(64);
    // A has no look-at and no cut, so it travels from C's end pose to its own over its 64 frames.
    EXPECT_EQ(cam->transform()->position(), (Vector3{0, 10, 0}));
}

TEST_F(Director, NothingToPlayIsAnErrorNamingTheDirector) {
    std::vector<std::string> errors;
    int cap = Debug::AddCapture([&](LogLevel l, const std::string& m) {
        if (l == LogLevel::Error) errors.push_back(m);
    });
    director->camera = nullptr;
    director->Play();
    // The camera is put back so that the second Play can only fail for want of shots.
    director->camera = cam;
    // Detaching the three shots leaves the rig without shot children, and the director's own list
    // is empty too.
    for (CameraShot* s : {a, b, c}) s->gameObject()->transform()->SetParent(nullptr);
    director->Play();
    Debug::RemoveCapture(cap);
    EXPECT_FALSE(director->isPlaying());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("CameraDirector on 'Rig': camera is not set"), std::string::npos);
    EXPECT_NE(errors[1].find("CameraDirector on 'Rig': no shots"), std::string::npos);
}

TEST(ShotEaseCurve, EndsAreFixedAndTheMiddleFollowsTheShape) {
    struct Row {
        ShotEase ease;
        float quarter;  // value at t = 0.25
    };
    // The quarter values follow from t = 0.25: t² = 0.0625, 1 - 0.75² = 0.4375, 2t² = 0.125 and
    // 3t² - 2t³ = 0.1875 - 0.03125 = 0.15625.
    const Row rows[] = {{ShotEase::Linear, 0.25f},
                        {ShotEase::EaseIn, 0.0625f},
                        {ShotEase::EaseOut, 0.4375f},
                        {ShotEase::EaseInOut, 0.125f},
                        {ShotEase::SmoothStep, 0.15625f}};
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(CameraShot::Evaluate(r.ease, 0), 0) << int(r.ease);
        EXPECT_FLOAT_EQ(CameraShot::Evaluate(r.ease, 1), 1) << int(r.ease);
        EXPECT_FLOAT_EQ(CameraShot::Evaluate(r.ease, 0.25f), r.quarter) << int(r.ease);
        EXPECT_FLOAT_EQ(CameraShot::Evaluate(r.ease, 2), 1) << int(r.ease);  // clamped
    }
}

}  // namespace
}  // namespace quill
