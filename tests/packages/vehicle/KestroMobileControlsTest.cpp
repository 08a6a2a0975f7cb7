/*
 * Works the on-screen controls with pointer events and checks both the widget and what
 * KestroPlayerInput::Read then returns. The button, wheel and joystick tests put their widget on
 * the fixture's canvas, press, move and release at screen positions, and count frames where a
 * value eases. The remaining tests cover the root component, which shows the groups that suit the
 * controller type and blocks player input while it is switched off. Each test sets the controller
 * type before it reads input, because the type decides which device counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleTestWorld.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "packages/vehicle/KestroJoystick.h"
#include "packages/vehicle/KestroMobileControls.h"
#include "packages/vehicle/KestroMobileInput.h"
#include "packages/vehicle/KestroPlayerInput.h"
#include "packages/vehicle/KestroSettings.h"
#include "packages/vehicle/KestroSteeringWheel.h"
#include "packages/vehicle/KestroTouchButton.h"

namespace quill::test {
namespace {

using Button = KestroMobileInput::Button;
using Type = KestroControllerType;

class KestroMobileControlsTest : public VehicleTestWorld {
protected:
    // The canvas is a scene object, so the base class has to set up the world before it is made.
    void SetUp() override {
        VehicleTestWorld::SetUp();
        canvas = MakeCanvas("Controls");
    }
    GameObject* canvas = nullptr;
};

// Frames a control easing at `rate` per second needs to travel `distance`, 60 frames a second.
float FramesFor(float distance, float rate) {
    // At a rate of 3 per second each frame moves 0.05, so a distance of 1 takes 20 frames.
    return distance / (rate / 60.0f);
}

// Runs frames until `done` holds (at most `limit`); how many it took.
template <class F>
int FramesUntil(F&& done, int limit = 600) {
    // The condition is tested before the first frame, so one that already holds gives 0. If it
    // never holds the limit is returned, and the caller's comparison fails instead of the test
    // hanging.
    int n = 0;
    while (!done() && n < limit) {
        VehicleTestWorld::Frames(1);
        ++n;
    }
    return n;
}

TEST_F(KestroMobileControlsTest, TouchButtonsEaseInWhileHeldAndOutWhenReleased) {
    KestroSettings::SetControllerType(Type::TouchButtons);
    auto* gas =
        MakeImage("Gas", canvas, {1180, 100}, {120, 120})->AddComponent<KestroTouchButton>();
    auto* left =
        MakeImage("Left", canvas, {100, 100}, {120, 120})->AddComponent<KestroTouchButton>();
    left->button = Button::Left;
    left->sensitivity = 0;  // at once

    // Two pointer ids stand for two fingers, so that releasing the gas can be shown not to disturb
    // the steering.
    EventSystem::PointerDown({1180, 100}, 0);
    EventSystem::PointerDown({100, 100}, 1);
    Frames(1);
    EXPECT_TRUE(gas->pressed());
    EXPECT_NEAR(gas->value(), gas->sensitivity / 60, 1e-5);
    EXPECT_FLOAT_EQ(KestroPlayerInput::Read().steer, -1);
    // The extra 1 is the frame already run above. Comparing with exactly 1 works because the
    // easing must end on its limit and not just near it.
    const int in = 1 + FramesUntil([&] { return KestroPlayerInput::Read().gas == 1; });
    EXPECT_NEAR(in, FramesFor(1, gas->sensitivity), 1);

    EventSystem::PointerUp({1180, 100}, 0);
    EXPECT_FALSE(gas->pressed());
    const int out = FramesUntil([&] { return KestroPlayerInput::Read().gas == 0; });
    EXPECT_NEAR(out, FramesFor(1, gas->gravity), 1);
    EXPECT_FLOAT_EQ(KestroPlayerInput::Read().steer, -1) << "the other finger still holds left";

    // The finger is still down here, so the button has to clear its own input when it is hidden,
    // or the car would keep steering left.
    left->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(KestroMobileInput::button(Button::Left), 0) << "hidden buttons let go";
}

// The wheel adds up the angle the finger sweeps and does not use its absolute position: the finger
// at {700, 200} means 0 at the start but the full limit after one anticlockwise turn.
TEST_F(KestroMobileControlsTest, SteeringWheelFollowsTheSweptAngleUpToItsLimitAndReturns) {
    KestroSettings::SetControllerType(Type::SteeringWheel);
    GameObject* go = MakeImage("Wheel", canvas, {640, 200}, {200, 200});
    auto* wheel = go->AddComponent<KestroSteeringWheel>();
    const float max = wheel->maximumSteeringAngle;

    // Fingers circle the centre {640, 200} at a radius of 60. By the fifth step they have swept
    // 360 degrees, so the table needs a limit no larger than that. Sweep beyond the limit is not
    // stored: the first 90 degrees back turn the wheel by 90 at once. The last finger is only 3
    // from the centre.
    struct Step {
        Vector2 finger;
        float angle;  // clockwise degrees the wheel has turned
    };
    // Round from 3 o'clock: a quarter anticlockwise is -90, on to the limit and back clockwise.
    const Step steps[] = {{{700, 200}, 0},        {{640, 260}, -90},  {{580, 200}, -180},
                          {{640, 140}, -270},     {{700, 200}, -max}, {{640, 140}, -max + 90},
                          {{640, 203}, -max + 90}};  // inside the dead radius: ignored
    EventSystem::PointerDown(steps[0].finger);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.angle);
        EventSystem::PointerMove(s.finger);
        EXPECT_NEAR(wheel->angle(), std::max(s.angle, -max), 1e-3);
        EXPECT_NEAR(KestroPlayerInput::Read().steer, std::max(s.angle, -max) / max, 1e-5);
        // The transform's z angle grows anticlockwise and is compared within 0 to 360, so the
        // wheel's angle is negated and wrapped: -90 becomes 450, then 90.
        EXPECT_NEAR(go->transform()->localEulerAngles().z, std::fmod(-wheel->angle() + 360, 360),
                    1e-2);
    }
    EventSystem::PointerUp(steps[0].finger);
    // Taken before any frame runs, while the wheel is still where the finger left it; the return
    // time depends on this angle.
    const float from = std::fabs(wheel->angle());
    const int back = FramesUntil([&] { return wheel->angle() == 0; });
    EXPECT_NEAR(back, FramesFor(from, wheel->returnSpeed), 1);
    EXPECT_FLOAT_EQ(KestroPlayerInput::Read().steer, 0);
}

// No frames are run, so the pointer events themselves must update the value, the knob and the
// player input.
TEST_F(KestroMobileControlsTest, JoystickSteersAndDrivesAndMovesItsKnob) {
    KestroSettings::SetControllerType(Type::Joystick);
    GameObject* pad = MakeImage("Pad", canvas, {1000, 200}, {200, 200});
    GameObject* knob = MakeImage("Knob", pad, {0, 0}, {50, 50});
    auto* kr = knob->GetComponent<RectTransform>();
    // With both anchors in the middle of the pad, anchoredPosition is the knob's offset from the
    // centre, which the checks below rely on.
    kr->SetAnchorMin({0.5f, 0.5f});
    kr->SetAnchorMax({0.5f, 0.5f});
    auto* stick = pad->AddComponent<KestroJoystick>();
    stick->handle = kr;

    // The pad is 200 wide, so 50 right of its centre is half of the radius of 100: value 0.5, knob
    // moved by 50.
    EventSystem::PointerDown({1050, 200});
    EXPECT_NEAR(stick->value().x, 0.5f, 1e-5);
    EXPECT_NEAR(KestroPlayerInput::Read().steer, 0.5f, 1e-5);
    EXPECT_NEAR(kr->anchoredPosition().x, 50, 1e-3);

    EventSystem::PointerMove({1000, 400});  // beyond the top edge: full gas, knob at the edge
    EXPECT_NEAR(KestroPlayerInput::Read().gas, 1, 1e-5);
    EXPECT_NEAR(KestroPlayerInput::Read().steer, 0, 1e-5);
    EXPECT_NEAR(kr->anchoredPosition().y, 100, 1e-3);

    EventSystem::PointerMove({1000, 100});
    EXPECT_NEAR(KestroPlayerInput::Read().brake, 1, 1e-5);
    EXPECT_FLOAT_EQ(KestroPlayerInput::Read().gas, 0);

    EventSystem::PointerUp({1000, 100});
    EXPECT_FLOAT_EQ(stick->value().x, 0);
    EXPECT_FLOAT_EQ(stick->value().y, 0);
    EXPECT_FLOAT_EQ(kr->anchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(KestroPlayerInput::Read().brake, 0);
}

struct LayoutCase {
    Type type;
    bool showOnDesktop;
    KestroMobileControls::Layout want;
};
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << KestroControllerTypeNames()[int(c.type)] << (c.showOnDesktop ? " shown" : "");
}

class KestroControlsLayout : public KestroMobileControlsTest,
                             public ::testing::WithParamInterface<LayoutCase> {};

//                 steeringButtons, steeringWheel, joystick, pedals, handbrakeButton
const LayoutCase kLayouts[] = {
    {Type::TouchButtons, false, {true, false, false, true, true}},
    {Type::SteeringWheel, false, {false, true, false, true, true}},
    {Type::Tilt, false, {false, false, false, true, true}},
    {Type::Joystick, false, {false, false, true, false, true}},
    {Type::Keyboard, false, {false, false, false, false, false}},
    {Type::Gamepad, false, {false, false, false, false, false}},
    {Type::Keyboard, true, {true, false, false, true, true}},
};

// The layout is checked first as a plain function and then on real objects, where one frame after
// the type is set applies it to the groups. Showing the controls on desktop gives Keyboard the
// same groups as TouchButtons.
TEST_P(KestroControlsLayout, TheRootShowsTheGroupsOfTheControllerType) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(KestroMobileControls::LayoutFor(c.type, c.showOnDesktop), c.want);

    GameObject* root = GameObject::Create("kestroControls");
    auto* controls = root->AddComponent<KestroMobileControls>();
    controls->showOnDesktop = c.showOnDesktop;
    auto group = [&](const char* name) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(root->transform());
        return g;
    };
    GameObject* buttons = group("Buttons");
    GameObject* wheel = group("Wheel");
    GameObject* stick = group("Stick");
    GameObject* pedals = group("Pedals");
    GameObject* handbrake = group("Handbrake");
    // Placed under the root but never handed to the controls, so its state must not change in any
    // layout.
    GameObject* camera = group("CameraButton");
    controls->steeringButtons = buttons;
    controls->steeringWheel = wheel;
    controls->joystick = stick;
    controls->pedals = pedals;
    controls->handbrakeButton = handbrake;

    KestroSettings::SetControllerType(c.type);
    Frames(1);
    EXPECT_EQ(buttons->activeSelf(), c.want.steeringButtons);
    EXPECT_EQ(wheel->activeSelf(), c.want.steeringWheel);
    EXPECT_EQ(stick->activeSelf(), c.want.joystick);
    EXPECT_EQ(pedals->activeSelf(), c.want.pedals);
    EXPECT_EQ(handbrake->activeSelf(), c.want.handbrakeButton);
    EXPECT_TRUE(camera->activeSelf()) << "other buttons are left alone";
}

INSTANTIATE_TEST_SUITE_P(Types, KestroControlsLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& i) {
                             // Keyboard appears twice in the table and test names must be unique,
                             // so the suffix makes the second one KeyboardShown.
                             return KestroControllerTypeNames()[int(i.param.type)] +
                                    (i.param.showOnDesktop ? "Shown" : "");
                         });

// Input is allowed when the scene has no controls at all, but not when controls exist and are
// inactive.
TEST_F(KestroMobileControlsTest, SwitchingTheControlsOffCutsPlayerInput) {
    KestroSettings::SetControllerType(Type::TouchButtons);
    KestroMobileInput::SetButton(Button::Gas, 1);
    EXPECT_TRUE(KestroMobileControls::PlayerInputAllowed()) << "no controls in the scene";

    GameObject* root = GameObject::Create("kestroControls");
    root->AddComponent<KestroMobileControls>();
    EXPECT_TRUE(KestroMobileControls::PlayerInputAllowed());
    EXPECT_FLOAT_EQ(KestroPlayerInput::Read().gas, 1);

    root->SetActive(false);
    EXPECT_FALSE(KestroMobileControls::PlayerInputAllowed());
    EXPECT_FLOAT_EQ(KestroMobileInput::button(Button::Gas), 0) << "released with the controls";
    // Pressed again while the root is off, to show that the cut is more than the release: the
    // button holds 1, yet the player input reads 0.
    KestroMobileInput::SetButton(Button::Gas, 1);
    EXPECT_FLOAT_EQ(KestroPlayerInput::Read().gas, 0);

    // Switching back on does not clear the buttons, so the press made while the root was off now
    // comes through.
    root->SetActive(true);
    EXPECT_FLOAT_EQ(KestroPlayerInput::Read().gas, 1);
}

}  // namespace
}  // namespace quill::test
