/*
 * Drives on-screen sticks with simulated pointer events and checks what arrives at the stick's
 * value, its knob and the drone's input. The fixture builds pads of known size on a canvas of
 * known size, so expected values follow from pixel positions. Tests create their objects, tick the
 * world once so that the sticks can wire themselves to the drone, and then send pointer events,
 * whose effects are read back without a further tick. The canvas, pointer state and log capture
 * are reset around each test because they are shared beyond one fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/mission/TouchJoystick.h"
#include "packages/drone/DroneController.h"

namespace quill::test {
namespace {

constexpr float kPad = 200;  // pad size in pixels (canvas scale 1 on a 1280x720 screen)

// Pads sit on a 1280x720 canvas with their pivot at the lower-left corner; the right stick's
// pad spans x 740..940, y 410..610 (centre 840, 510), the left one x 140..340.
class TouchSticks : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        EventSystem::ResetState();
        Canvas::SetScreenSize({1280, 720});
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            // Info lines are dropped, so an empty list means that nothing above Info level was
            // logged.
            if (level != LogLevel::Info) problems.push_back(line);
        });
    }
    void TearDown() override {
        Debug::RemoveCapture(capture_);
        World::Get().Reset();
        Resources::Clear();
        EventSystem::ResetState();
    }

    // Tests that expect a wired stick call this before their first tick; a stick that starts
    // without a helicopter logs a problem and adds no listeners.
    DroneController* MakeHeli() {
        GameObject* heli = GameObject::Create("Helicopter");
        heli->tag = "Heli";
        return heli->AddComponent<DroneController>();
    }
    // Created on first use and then shared, so two sticks in one test sit on the same canvas.
    GameObject* Canvas() {
        if (!canvas_) {
            canvas_ = GameObject::Create("HeliControls");
            canvas_->AddComponent<RectTransform>();
            // Qualified because the fixture's own Canvas() hides the class name in here.
            canvas_->AddComponent<quill::Canvas>();
        }
        return canvas_;
    }
    // Both anchors are the parent's centre, so "at" is the offset from that centre to the child's
    // pivot. On the 1280x720 canvas the centre is (640, 360), which puts a pad at {100, 50} with
    // its lower-left corner at (740, 410).
    static RectTransform* Rect(GameObject* go, GameObject* parent, Vector2 pivot, Vector2 at,
                               Vector2 size) {
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        go->AddComponent<Image>();
        return rt;
    }
    // A stick as the scene holds it: the pad image with the stick, the knob image on child 0.
    TouchJoystick* MakeStick(const std::string& name, Vector2 at) {
        GameObject* pad = GameObject::Create(name);
        Rect(pad, Canvas(), {0, 0}, at, {kPad, kPad});
        GameObject* knob = GameObject::Create("Knob");
        // Centred on the pad whatever the pad's own pivot is, so an anchored position of (0, 0) is
        // the knob at rest.
        Rect(knob, pad, {0.5f, 0.5f}, {0, 0}, {60, 60});
        return pad->AddComponent<TouchJoystick>();
    }
    static Vector2 Knob(const TouchJoystick* s) {
        return s->joystickHandle->rectTransform()->anchoredPosition();
    }

    std::vector<std::string> problems;

private:
    GameObject* canvas_ = nullptr;
    int capture_ = 0;
};

struct Touch {
    const char* name;
    Vector2 screen;
    Vector2 value;
};
// GoogleTest finds this overload by the argument's type and prints the row's name in its messages,
// not the raw bytes of the struct.
void PrintTo(const Touch& t, std::ostream* os) {
    *os << t.name;
}

// A corner lies at (1, 1) in stick units, a length of about 1.414; brought back to length 1, both
// parts become about 0.7071.
const float kDiag = std::sqrt(0.5f);
// The expected value is the offset from the pad's centre (840, 510) divided by half the pad, 100
// pixels, and then held to length 1. HalfwayDown gives (460 - 510) / 100 = -0.5;
// FarPastTheRightEdge gives 400 / 100 = 4, which is cut to 1.
const Touch kTouches[] = {
    {"Centre", {840, 510}, {0, 0}},
    {"RightEdge", {940, 510}, {1, 0}},
    {"LeftEdge", {740, 510}, {-1, 0}},
    {"TopEdge", {840, 610}, {0, 1}},
    {"HalfwayDown", {840, 460}, {0, -0.5f}},
    {"TopRightCorner", {940, 610}, {kDiag, kDiag}},
    {"BottomLeftCorner", {740, 410}, {-kDiag, -kDiag}},
    {"FarPastTheRightEdge", {1240, 510}, {1, 0}},
};

class TouchStickValue : public TouchSticks, public ::testing::WithParamInterface<Touch> {};

TEST_P(TouchStickValue, ValueKnobAndDrone) {
    DroneController* drone = MakeHeli();
    TouchJoystick* stick = MakeStick("RightJoystick", {100, 50});
    // The first tick comes before any touch, so that the stick is already wired to the drone when
    // the events below are raised.
    World::Get().Tick(1.0 / 60);
    const Touch& t = GetParam();

    // Pressed in the middle (edges are outside the pad's hit area), then dragged there.
    EventSystem::PointerDown({840, 510});
    EventSystem::PointerMove(t.screen);
    EXPECT_NEAR(stick->outputVector.x, t.value.x, 1e-5);
    EXPECT_NEAR(stick->outputVector.y, t.value.y, 1e-5);
    // The limit is on the length and not on the two axes apart: a corner with (1, 1) would pass a
    // per-axis check but fails this one.
    EXPECT_LE(stick->outputVector.magnitude(), 1 + 1e-6f);
    const Vector2 knob = Knob(stick);
    // At full deflection the knob is kPad / kHandleRange pixels from the centre, and in between it
    // moves in proportion to the value. The tolerance is wider than for the value because this is
    // measured in pixels.
    EXPECT_NEAR(knob.x, t.value.x * kPad / TouchJoystick::kHandleRange, 1e-3);
    EXPECT_NEAR(knob.y, t.value.y * kPad / TouchJoystick::kHandleRange, 1e-3);
    EXPECT_LE(knob.magnitude(), kPad / TouchJoystick::kHandleRange + 1e-3f);
    EXPECT_NEAR(drone->playerInput().strafe, t.value.x, 1e-5);
    EXPECT_NEAR(drone->playerInput().drive, t.value.y, 1e-5);
    EXPECT_TRUE(problems.empty());
}

INSTANTIATE_TEST_SUITE_P(TouchJoystick, TouchStickValue, ::testing::ValuesIn(kTouches),
                         [](const auto& info) { return std::string(info.param.name); });

// Pairs a stick's object name with the two drone axes it should drive. The axes are pointers to
// members, so one test body can read either pair.
struct Wiring {
    const char* stick;
    float DroneInput::*x;
    float DroneInput::*y;
};
void PrintTo(const Wiring& w, std::ostream* os) {
    *os << w.stick;
}

class TouchStickEvents : public TouchSticks, public ::testing::WithParamInterface<Wiring> {};

// Down, drag and up each reach the drone through the axes the stick's name picks.
TEST_P(TouchStickEvents, DownDragUpReachTheDroneAxesOfTheStick) {
    DroneController* drone = MakeHeli();
    TouchJoystick* stick = MakeStick(GetParam().stick, {100, 50});
    World::Get().Tick(1.0 / 60);
    // A stick without its drone would make the axis checks below meaningless, so the test stops
    // here.
    ASSERT_EQ(stick->droneController.get(), drone);
    const Wiring& w = GetParam();
    auto axes = [&] {
        const DroneInput& in = drone->playerInput();
        return Vector2{in.*w.x, in.*w.y};
    };
    // Works on a copy of the input with this stick's own two axes zeroed; if anything is left, the
    // stick has leaked into the other stick's axes.
    auto untouched = [&] {
        DroneInput in = drone->playerInput();
        in.*w.x = 0;
        in.*w.y = 0;
        return in.strafe == 0 && in.drive == 0 && in.turn == 0 && in.lift == 0;
    };

    EventSystem::PointerDown({890, 510});  // halfway right
    EXPECT_EQ(axes(), (Vector2{0.5f, 0}));
    // The earlier x of 0.5 must fall back to 0: a drag reports the new position and does not add
    // to the last one.
    EventSystem::PointerMove({840, 585});  // three quarters up
    EXPECT_EQ(axes(), (Vector2{0, 0.75f}));
    // The offset is (160, -210) pixels, or (1.6, -2.1) in stick units with length 2.64, so the
    // held value is about (0.61, -0.80). The checks need just the length and the signs.
    EventSystem::PointerMove({1000, 300});  // out past the corner: held on the rim
    EXPECT_NEAR(axes().magnitude(), 1, 1e-5);
    EXPECT_GT(axes().x, 0);
    EXPECT_LT(axes().y, 0);
    EXPECT_TRUE(untouched());
    EventSystem::PointerUp({1000, 300});  // released anywhere: back to rest
    EXPECT_EQ(axes(), (Vector2{0, 0}));
    // Compared exactly, since release should set plain zeros and not a value computed from the
    // pointer's last position.
    EXPECT_EQ(stick->outputVector, (Vector2{0, 0}));
    EXPECT_EQ(Knob(stick), (Vector2{0, 0}));
    EXPECT_TRUE(problems.empty());
}

INSTANTIATE_TEST_SUITE_P(
    TouchJoystick, TouchStickEvents,
    ::testing::Values(Wiring{"RightJoystick", &DroneInput::strafe, &DroneInput::drive},
                      Wiring{"LeftJoystick", &DroneInput::turn, &DroneInput::lift}),
    [](const auto& info) { return std::string(info.param.stick); });

TEST_F(TouchSticks, BothSticksAtOnceEachWithItsOwnFinger) {
    DroneController* drone = MakeHeli();
    MakeStick("LeftJoystick", {-500, 50});
    MakeStick("RightJoystick", {100, 50});
    World::Get().Tick(1.0 / 60);
    // The left pad's centre is (240, 510), so this touch is 50 of 100 pixels up. The last argument
    // is the pointer's id, which keeps the two fingers apart while both are down.
    EventSystem::PointerDown({240, 560}, 1);  // left pad: half up
    EventSystem::PointerDown({790, 510}, 2);  // right pad: half left
    // Held by reference, so the checks after the release below see the drone's current input.
    const DroneInput& in = drone->playerInput();
    EXPECT_FLOAT_EQ(in.turn, 0);
    EXPECT_FLOAT_EQ(in.lift, 0.5f);
    EXPECT_FLOAT_EQ(in.strafe, -0.5f);
    EXPECT_FLOAT_EQ(in.drive, 0);
    // Lifting finger 1 must rest the left stick alone; the right one keeps its -0.5 because finger
    // 2 is still down.
    EventSystem::PointerUp({240, 560}, 1);
    EXPECT_FLOAT_EQ(in.lift, 0);
    EXPECT_FLOAT_EQ(in.strafe, -0.5f);
}

TEST_F(TouchSticks, OtherNamesRaiseTheirEventsButFlyNothing) {
    DroneController* drone = MakeHeli();
    TouchJoystick* stick = MakeStick("CameraJoystick", {100, 50});
    std::vector<float> xs;
    // Listens directly on the stick's event, which shows that the event is raised even though the
    // name picks no drone axes.
    stick->joystickTouchX.AddListener([&](float v) { xs.push_back(v); });
    World::Get().Tick(1.0 / 60);
    EventSystem::PointerDown({890, 510});
    EventSystem::PointerUp({890, 510});
    // One value for the press, (890 - 840) / 100 = 0.5, and one for the release, 0. The exact list
    // also rules out repeated events.
    EXPECT_EQ(xs, (std::vector<float>{0.5f, 0}));
    EXPECT_EQ(drone->playerInput().strafe, 0);
    EXPECT_EQ(drone->playerInput().turn, 0);
}

TEST_F(TouchSticks, ShownAgainItIsWiredOnceToTheHelicopterThere) {
    TouchJoystick* stick = MakeStick("RightJoystick", {100, 50});
    World::Get().Tick(1.0 / 60);
    // Asserted and not just expected, because the next line reads the first entry.
    ASSERT_EQ(problems.size(), 1u);  // no helicopter yet
    EXPECT_NE(problems[0].find("RightJoystick"), std::string::npos) << problems[0];
    EXPECT_EQ(stick->joystickTouchX.listenerCount(), 0u);

    DroneController* drone = MakeHeli();
    // Hiding and showing the canvas takes the pad with it, which makes the stick look for its
    // drone again. Doing so twice exposes listeners that pile up: the counts below must be 1, not
    // 2.
    for (int i = 0; i < 2; ++i) {
        Canvas()->SetActive(false);
        Canvas()->SetActive(true);
    }
    EXPECT_EQ(stick->droneController.get(), drone);
    EXPECT_EQ(stick->joystickTouchX.listenerCount(), 1u);
    EXPECT_EQ(stick->joystickTouchY.listenerCount(), 1u);
    // Half right and half up has length 0.707, inside the unit circle, so neither axis is
    // shortened.
    EventSystem::PointerDown({890, 560});
    EXPECT_FLOAT_EQ(drone->playerInput().strafe, 0.5f);
    EXPECT_FLOAT_EQ(drone->playerInput().drive, 0.5f);
}

// The shipped stick canvas: each pad flies its two axes, read from where the pad is on screen.
TEST_F(TouchSticks, ShippedHeliControlsFlyTheHelicopter) {
    // The helicopter exists before the controls are instantiated and ticked, so both shipped
    // sticks can find it.
    DroneController* drone = MakeHeli();
    GameObject* tmpl = Resources::Load("Controls/HeliControls");
    ASSERT_NE(tmpl, nullptr);
    GameObject* controls = Instantiate(tmpl);
    World::Get().Tick(1.0 / 60);
    struct Case {
        const char* stick;
        float DroneInput::*x;
        float DroneInput::*y;
    };
    const Case cases[] = {{"LeftJoystick", &DroneInput::turn, &DroneInput::lift},
                          {"RightJoystick", &DroneInput::strafe, &DroneInput::drive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stick);
        Transform* pad = controls->transform()->Find(c.stick);
        ASSERT_NE(pad, nullptr);
        auto* stick = pad->gameObject()->GetComponent<TouchJoystick>();
        ASSERT_NE(stick, nullptr);
        EXPECT_EQ(stick->droneController.get(), drone);
        // The type is qualified because the fixture's Rect() helper hides it. The pad's place is
        // read from the live layout, so moving or resizing a pad in the content does not break the
        // test.
        quill::Rect r = pad->gameObject()->GetComponent<RectTransform>()->GetWorldRect();
        // A quarter of the way in from the left, three quarters up: (-0.5, 0.5).
        EventSystem::PointerDown({r.x + r.width / 4, r.y + r.height * 3 / 4});
        EXPECT_NEAR(drone->playerInput().*c.x, -0.5f, 1e-4);
        EXPECT_NEAR(drone->playerInput().*c.y, 0.5f, 1e-4);
        // Released before the next pad is pressed, so both cases can use the default pointer.
        EventSystem::PointerUp({r.x + r.width / 4, r.y + r.height * 3 / 4});
        EXPECT_EQ(drone->playerInput().*c.x, 0);
        EXPECT_EQ(drone->playerInput().*c.y, 0);
    }
    EXPECT_TRUE(problems.empty());
}

// The three event kinds: persistent calls from content get the raised value unless they store
// their own; code listeners get it typed; Event's plain listeners still run.
TEST_F(TouchSticks, EventKindsCarryTheirValues) {
    DroneController* drone = MakeHeli();
    // Builds a call as content stores it: the target by instance id, the method by name, and an
    // argument that counts when hasArg is set.
    auto call = [&](const char* method, bool withArg, float arg) {
        PersistentCall c;
        c.target = drone->GetInstanceID();
        c.method = method;
        c.hasArg = withArg;
        c.arg = Value::Float(arg);
        return c;
    };

    TouchJoystick::ValueEvent value;
    // Strafe stores no argument and so receives the raised 0.5; Lift stores -0.25 and gets that
    // whatever value is raised.
    value.calls = {call("Strafe", false, 0), call("Lift", true, -0.25f)};
    std::vector<float> got;
    int plain = 0;
    int typedId = value.AddListener([&](float v) { got.push_back(v); });
    value.AddListener([&] { ++plain; });
    value.Invoke(0.5f);
    EXPECT_FLOAT_EQ(drone->playerInput().strafe, 0.5f);
    EXPECT_FLOAT_EQ(drone->playerInput().lift, -0.25f);
    // Removing by id must take out the typed listener alone: the second Invoke leaves "got" with
    // its one 0.5, while the plain counter goes on to 2.
    value.RemoveListener(typedId);
    value.Invoke(0.75f);
    EXPECT_EQ(got, (std::vector<float>{0.5f}));
    EXPECT_EQ(plain, 2);

    TouchJoystick::Vector2Event vector;
    std::vector<Vector2> vs;
    vector.AddListener([&](Vector2 v) { vs.push_back(v); });
    vector.Invoke({0.25f, -1});
    EXPECT_EQ(vs, (std::vector<Vector2>{{0.25f, -1}}));

    TouchJoystick::StandardEvent standard;
    // Scripted input is switched on first, so the stored ClearScriptedInput call has something to
    // undo.
    drone->SetScriptedInput(1, 1, 1, 1);
    standard.calls = {call("ClearScriptedInput", false, 0)};
    int raised = 0;
    standard.AddListener([&] { ++raised; });
    standard.Invoke();
    EXPECT_FALSE(drone->scripted());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace quill::test
