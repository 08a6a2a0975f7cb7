// What a player's keys and pad do in a window: key shortcuts press the game's buttons, and
// keys and sticks reach the vehicle kit's inputs through the frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Input.h"
#include "engine/window/KeyShortcuts.h"
#include "engine/window/SdlEventRouter.h"
#include "packages/vehicle/KestroDesktopInput.h"

namespace quill::test {
namespace {

// Everything but the type and the key code stays zero, so the event carries no modifiers and is
// not marked as a repeat.
SDL_Event KeyPress(bool down, SDL_Keycode key) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

// Takes SDL's raw range, -32768 to 32767; a trigger at rest is 0 and fully pulled is 32767.
SDL_Event Axis(uint8_t axis, int16_t value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

class WindowControlsTest : public ::testing::Test {
protected:
    // Input, event system, vehicle inputs and world all outlive a test, so they are cleared here
    // and again in TearDown. Otherwise a key left held in one test would still be down in the
    // next.
    void SetUp() override {
        World::Get().Reset();
        EventSystem::ResetState();
        Input::Reset();
        KestroDesktopInput::ReleaseAll();
        // These tests act as a windowed run; TearDown sets the flag back to true for whatever runs
        // next in the process.
        Application::isHeadless = false;
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        Application::isHeadless = true;
        KestroDesktopInput::ReleaseAll();
        Input::Reset();
        World::Get().Reset();
        EventSystem::ResetState();
    }
    // The listener keeps a reference to the caller's counter, so the counter has to live through
    // every frame that may click the button. The object's name is what a shortcut case refers to.
    Button* MakeButton(const std::string& name, int& clicks) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(canvas->transform(), false);
        go->AddComponent<RectTransform>();
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    // One window frame: the events, then the world (whose input phase applies the shortcuts).
    void Frame(std::initializer_list<SDL_Event> events) {
        // The order matters: events are routed after the new input frame begins and before the
        // world ticks, so the tick sees this frame's presses. An empty list is a frame in which
        // nothing changes and held keys stay held.
        Input::BeginFrame();
        for (const SDL_Event& e : events) router.Route(e);
        Input::Advance(1.0f / 60);
        World::Get().Tick(1.0 / 60);
    }
    GameObject* canvas = nullptr;
    SdlEventRouter router;
};

struct ShortcutCase {
    const char* name;
    SDL_Keycode key;  // 0: the pad button instead
    const char* button;
    // Key rows leave this out. Zero is also SDL's number for the A button, so the choice between
    // key and pad rests on the key being 0 and not on this field.
    uint8_t padButton = 0;
};
void PrintTo(const ShortcutCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Shortcuts : public WindowControlsTest, public ::testing::WithParamInterface<ShortcutCase> {};

SDL_Event Press(const ShortcutCase& c, bool down) {
    if (c.key) return KeyPress(down, c.key);
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = c.padButton;
    return e;
}

TEST_P(Shortcuts, PressTheirButtonOnceWhileItCanBePressed) {
    const ShortcutCase& c = GetParam();
    int clicks = 0, others = 0;
    Button* b = MakeButton(c.button, clicks);
    // A second button that no shortcut names, to show that a press does not reach the wrong one.
    MakeButton("SomethingElse", others);
    Frame({Press(c, true)});
    EXPECT_EQ(clicks, 1);
    Frame({});  // held: not again
    Frame({Press(c, false)});
    EXPECT_EQ(clicks, 1);
    b->SetInteractable(false);
    // Pressed and released within one frame, so the key is up again before the next step and a
    // later press counts as new.
    Frame({Press(c, true), Press(c, false)});
    EXPECT_EQ(clicks, 1) << "a button that cannot be pressed is not";
    // Made pressable again first, so that being hidden is the only thing left that can stop the
    // click.
    b->SetInteractable(true);
    b->gameObject()->SetActive(false);
    Frame({Press(c, true), Press(c, false)});
    EXPECT_EQ(clicks, 1) << "nor a hidden one";
    EXPECT_EQ(others, 0);
}

const ShortcutCase kShortcuts[] = {
    {"TDetachesTheTrailer", SDLK_t, "DetachButton"},
    {"CChangesTheCamera", SDLK_c, "CameraButton"},
    {"PadRightShoulderDetachesTheTrailer", 0, "DetachButton", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"PadYChangesTheCamera", 0, "CameraButton", SDL_CONTROLLER_BUTTON_Y},
};
INSTANTIATE_TEST_SUITE_P(Keys, Shortcuts, ::testing::ValuesIn(kShortcuts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowControlsTest, EscapeIsTheCancelButtonAndPressesNoButtonByItsName) {
    int clicks = 0;
    MakeButton("PauseButton", clicks);
    Frame({KeyPress(true, SDLK_ESCAPE)});
    // Checked before another frame begins, since this asks about a press made in the current one.
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    EXPECT_EQ(clicks, 0) << "the pause is found through the pause dialog's opener, not a name";
}

struct DriveCase {
    const char* name;
    std::vector<SDL_Keycode> keys;
    // The order is gas, brake, steer, handbrake, with steer -1 for left and 1 for right.
    KestroInputs keyboard;
};
void PrintTo(const DriveCase& c, std::ostream* os) {
    *os << c.name;
}

class Driving : public WindowControlsTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(Driving, HeldKeysReachTheVehicleKit) {
    const DriveCase& c = GetParam();
    // One frame for each key, so with W and A the first key gets no new event while the second
    // goes down, and must still count as held.
    for (SDL_Keycode k : c.keys) Frame({KeyPress(true, k)});
    EXPECT_EQ(KestroDesktopInput::Read(KestroControllerType::Keyboard), c.keyboard);
    for (SDL_Keycode k : c.keys) Frame({KeyPress(false, k)});
    // After the releases the inputs must equal the default value, so no gas or steering is left
    // over.
    EXPECT_EQ(KestroDesktopInput::Read(KestroControllerType::Keyboard), KestroInputs{});
}

const DriveCase kDrives[] = {
    {"UpArrowIsGas", {SDLK_UP}, {1, 0, 0, 0}},
    {"WIsGas", {SDLK_w}, {1, 0, 0, 0}},
    {"SIsBrake", {SDLK_s}, {0, 1, 0, 0}},
    {"LeftSteersLeft", {SDLK_LEFT}, {0, 0, -1, 0}},
    {"DSteersRight", {SDLK_d}, {0, 0, 1, 0}},
    {"SpaceIsTheHandbrake", {SDLK_SPACE}, {0, 0, 0, 1}},
    {"GasAndSteerTogether", {SDLK_w, SDLK_a}, {1, 0, -1, 0}},
};
INSTANTIATE_TEST_SUITE_P(Keys, Driving, ::testing::ValuesIn(kDrives),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowControlsTest, PadTriggersAndStickReachTheVehicleKit) {
    // Both ends of the raw range are used: 32767 on the trigger should read as about 1, and -32768
    // on the stick as about -1.
    Frame({Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768)});
    const KestroInputs pad = KestroDesktopInput::Read(KestroControllerType::Gamepad);
    EXPECT_NEAR(pad.gas, 1, 1e-3);
    EXPECT_NEAR(pad.steer, -1, 1e-3);
    EXPECT_EQ(pad.brake, 0);
    // An axis keeps its last value until a new event arrives, so the gas trigger and the stick are
    // sent back to zero explicitly while the other trigger is pulled.
    Frame({Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), Axis(SDL_CONTROLLER_AXIS_LEFTX, 0),
           Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)});
    const KestroInputs braking = KestroDesktopInput::Read(KestroControllerType::Gamepad);
    EXPECT_EQ(braking.gas, 0);
    EXPECT_NEAR(braking.brake, 1, 1e-3);
}

TEST_F(WindowControlsTest, PadXIsTheHandbrakeWhileHeld) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_X;
    Frame({e});
    EXPECT_EQ(KestroDesktopInput::Read(KestroControllerType::Gamepad).handbrake, 1);
    // SDL sends no further event while a button stays down, so the handbrake has to survive a
    // frame without events.
    Frame({});
    EXPECT_EQ(KestroDesktopInput::Read(KestroControllerType::Gamepad).handbrake, 1);
    e.type = SDL_CONTROLLERBUTTONUP;
    Frame({e});
    EXPECT_EQ(KestroDesktopInput::Read(KestroControllerType::Gamepad).handbrake, 0);
}

}  // namespace
}  // namespace quill::test
