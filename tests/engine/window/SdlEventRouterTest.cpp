/*
 * Feeds hand-made SDL events to an SdlEventRouter and checks what arrives in the engine: button
 * clicks, pointer ids, key and axis state, field text, screen size, and the quit, focus and pause
 * flags. No window is opened; the helpers fill in plain SDL_Event values. The fixture builds a
 * small UI and runs a frame so that it has a layout before events hit it. Tests that aim at the UI
 * call SetSizes first, because the router needs window and pixel sizes to turn SDL's top-left
 * window units into bottom-left screen pixels.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "engine/core/Application.h"
#include "engine/render/Screen.h"
#include "engine/scene/ApplicationState.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Input.h"
#include "engine/window/SdlEventRouter.h"

namespace quill::test {
namespace {

// Position is in window units from the top-left. Passing SDL_TOUCH_MOUSEID as which marks a mouse
// event that SDL made from a touch.
SDL_Event MouseButton(bool down, int x, int y, uint8_t button = SDL_BUTTON_LEFT,
                      uint32_t which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in window units.
SDL_Event Finger(uint32_t type, int64_t id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(bool down, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event TextInput(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event was zeroed, so copying at most one byte less than the buffer always leaves a
    // terminator. Longer text is cut.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

// Carries the new size in window units only; the pixel size has to be worked out by the router.
SDL_Event Resize(int w, int h) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

SDL_Event StickAxis(uint8_t axis, int16_t value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// A canvas that scales with the screen, holding a 200 x 60 button below the middle and an
// input field above it.
class SdlEventRouterTest : public ::testing::Test {
protected:
    // The button spans 70 to 130 units below the middle and the field 75 to 125 above it, so a
    // click can never hit both. The last step is a frame, which gives the rectangles their layout.
    void SetUp() override {
        World::Get().Reset();
        EventSystem::ResetState();
        Input::Reset();
        Application::ClearQuit();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        buttonObject = Child(canvas, "Button", {0, -100}, {200, 60});
        buttonObject->AddComponent<Image>();
        button = buttonObject->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        GameObject* fieldObject = Child(canvas, "Field", {0, 100}, {300, 50});
        fieldObject->AddComponent<Image>();
        GameObject* label = Child(fieldObject, "Text", {0, 0}, {300, 50});
        field = fieldObject->AddComponent<InputField>();
        field->textComponent = label->AddComponent<Text>();
        Frame();
    }
    void TearDown() override {
        World::Get().Reset();
        EventSystem::ResetState();
        Input::Reset();
        Application::ClearQuit();
        Canvas::SetScreenSize({1280, 720});
    }
    // Position is the offset from the parent's middle with y pointing up, hence the button's -100
    // for below.
    static GameObject* Child(GameObject* parent, const char* name, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }
    static void Frame() { World::Get().Tick(1.0 / 60); }
    // Window units of a screen point (pixels from the bottom-left).
    SDL_Point ToWindow(Vector2 screen, float pixelsPerUnit) const {
        return {int(screen.x / pixelsPerUnit),
                int((float(router.pixelHeight()) - screen.y) / pixelsPerUnit)};
    }
    // Press and release arrive without a frame between them, and must still count as a click.
    void Click(SDL_Point p) {
        router.Route(MouseButton(true, p.x, p.y));
        router.Route(MouseButton(false, p.x, p.y));
    }

    SdlEventRouter router;
    GameObject* buttonObject = nullptr;
    Button* button = nullptr;
    InputField* field = nullptr;
    int clicks = 0;
};

struct SizeCase {
    const char* name;
    int windowWidth, windowHeight;
    float pixelsPerUnit;  // 2 on a HiDPI screen
};
// gtest calls this to show the parameter, which would otherwise be printed as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

// Different shapes and scales make a mistake in the flip or the scale show up. The names become
// part of the test names, so they must be unique and made of letters, digits or underscores.
const SizeCase kSizes[] = {
    {"Default", 1280, 720, 1},   {"Half", 640, 360, 1},  {"FullHd", 1920, 1080, 1},
    {"Square", 800, 800, 1},     {"Tall", 720, 1280, 1}, {"HiDpi", 1280, 720, 2},
    {"HiDpiSmall", 500, 300, 2},
};

class RouterSizes : public SdlEventRouterTest, public ::testing::WithParamInterface<SizeCase> {
protected:
    void SetUp() override {
        SdlEventRouterTest::SetUp();
        const SizeCase& c = GetParam();
        router.SetSizes(c.windowWidth, c.windowHeight, int(c.windowWidth * c.pixelsPerUnit),
                        int(c.windowHeight * c.pixelsPerUnit));
        Frame();  // the UI lays out on the new screen
    }
};

TEST_P(RouterSizes, ScreenIsTheDrawableSize) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(Screen::width, int(c.windowWidth * c.pixelsPerUnit));
    EXPECT_EQ(Screen::height, int(c.windowHeight * c.pixelsPerUnit));
}

TEST_P(RouterSizes, AClickInsideTheButtonsScreenRectPressesIt) {
    const Rect r = buttonObject->GetComponent<RectTransform>()->GetWorldRect();
    // An empty rectangle would make the corner points below meaningless, so the test stops here.
    ASSERT_GT(r.width, 0);
    Click(ToWindow(r.center(), GetParam().pixelsPerUnit));
    EXPECT_EQ(clicks, 1);
    // Just inside the corners too: the flip and the scale put them where they are drawn.
    const float in = 2 * GetParam().pixelsPerUnit;
    Click(ToWindow({r.xMin() + in, r.yMin() + in}, GetParam().pixelsPerUnit));
    Click(ToWindow({r.xMax() - in, r.yMax() - in}, GetParam().pixelsPerUnit));
    EXPECT_EQ(clicks, 3);
}

TEST_P(RouterSizes, AClickOutsideTheButtonDoesNothing) {
    const Rect r = buttonObject->GetComponent<RectTransform>()->GetWorldRect();
    const float out = 3 * GetParam().pixelsPerUnit;
    // One point past the middle of each side: above, below, left and right.
    for (Vector2 p : {Vector2{r.center().x, r.yMax() + out}, Vector2{r.center().x, r.yMin() - out},
                      Vector2{r.xMin() - out, r.center().y}, Vector2{r.xMax() + out, r.center().y}})
        Click(ToWindow(p, GetParam().pixelsPerUnit));
    EXPECT_EQ(clicks, 0);
}

TEST_P(RouterSizes, ATouchOnTheButtonPressesIt) {
    const Rect r = buttonObject->GetComponent<RectTransform>()->GetWorldRect();
    const float x = r.center().x / float(Screen::width);
    const float y = 1 - r.center().y / float(Screen::height);  // SDL: 0 at the top
    router.Route(Finger(SDL_FINGERDOWN, 77, x, y));
    // The first finger becomes pointer 1 whatever id SDL gave it, here 77.
    EXPECT_TRUE(EventSystem::IsPointerPressed(1));
    router.Route(Finger(SDL_FINGERUP, 77, x, y));
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, RouterSizes, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlEventRouterTest, MouseMadeFromTouchesAndOtherButtonsAreNotPointers) {
    router.SetSizes(1280, 720, 1280, 720);
    const Rect r = buttonObject->GetComponent<RectTransform>()->GetWorldRect();
    const SDL_Point p = ToWindow(r.center(), 1);
    router.Route(MouseButton(true, p.x, p.y, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    router.Route(MouseButton(false, p.x, p.y, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    router.Route(MouseButton(true, p.x, p.y, SDL_BUTTON_RIGHT));
    // SDL's right button appears as button 1 in Input. It is recorded there but must not click the
    // UI.
    EXPECT_TRUE(Input::GetMouseButton(1));
    router.Route(MouseButton(false, p.x, p.y, SDL_BUTTON_RIGHT));
    EXPECT_EQ(clicks, 0);
    // An exact comparison works because the button's centre is at x = 640, a whole window unit at
    // this size.
    EXPECT_EQ(Input::mousePosition().x, r.center().x);
}

TEST_F(SdlEventRouterTest, FingersTakeTheLowestFreePointerId) {
    router.SetSizes(1280, 720, 1280, 720);
    router.Route(Finger(SDL_FINGERDOWN, 500, 0.1f, 0.1f));
    router.Route(Finger(SDL_FINGERDOWN, 900, 0.9f, 0.1f));
    EXPECT_TRUE(EventSystem::IsPointerPressed(1));
    EXPECT_TRUE(EventSystem::IsPointerPressed(2));
    router.Route(Finger(SDL_FINGERUP, 500, 0.1f, 0.1f));
    EXPECT_FALSE(EventSystem::IsPointerPressed(1));
    // Lifting finger 500 freed pointer 1, so the new finger takes it although 2 is still held.
    router.Route(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    EXPECT_TRUE(EventSystem::IsPointerPressed(1));
    EXPECT_TRUE(EventSystem::IsPointerPressed(2));
    // A finger that never went down here is ignored.
    router.Route(Finger(SDL_FINGERUP, 12345, 0.5f, 0.5f));
    EXPECT_TRUE(EventSystem::IsPointerPressed(1));
}

TEST_F(SdlEventRouterTest, KeysReachInput) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    for (Case c : {Case{SDLK_LEFT, "left"}, Case{SDLK_w, "w"}, Case{SDLK_SPACE, "space"},
                   Case{SDLK_LSHIFT, "left shift"}, Case{SDLK_c, "c"}, Case{SDLK_ESCAPE, "escape"},
                   Case{SDLK_AC_BACK, "escape"}, Case{SDLK_KP_ENTER, "return"}, Case{SDLK_7, "7"},
                   Case{SDLK_F11, "f11"}}) {
        SCOPED_TRACE(c.name);
        // Starts a new input frame, so GetKeyDown answers for this press and not an earlier one.
        // Two cases share the name escape.
        Input::BeginFrame();
        router.Route(Key(true, c.key));
        EXPECT_TRUE(Input::GetKeyDown(c.name));
        router.Route(Key(false, c.key));
        EXPECT_FALSE(Input::GetKey(c.name));
    }
    router.Route(Key(true, SDLK_RIGHT));
    // The smoothed axis moves toward its goal over time; one second is enough for it to arrive at
    // 1.
    Input::Advance(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
}

TEST_F(SdlEventRouterTest, EveryKeyNameIsAnInputName) {
    // SDL's codes for character keys are the ASCII values, so this covers them. Codes without a
    // name are passed over, but a name that is given must be one Input knows.
    for (SDL_Keycode k = 0; k < 128; ++k) {
        const std::string_view n = SdlEventRouter::KeyName(k);
        if (!n.empty()) {
            EXPECT_TRUE(Input::IsKeyName(n)) << n;
        }
    }
    // These keys lie outside the ASCII range and must have a name.
    for (SDL_Keycode k : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_LCTRL, SDLK_RALT, SDLK_F1,
                          SDLK_F12, SDLK_KP_ENTER}) {
        const std::string_view n = SdlEventRouter::KeyName(k);
        EXPECT_FALSE(n.empty()) << k;
        EXPECT_TRUE(Input::IsKeyName(n)) << n;
    }
    EXPECT_TRUE(SdlEventRouter::KeyName(SDLK_PRINTSCREEN).empty());
}

TEST_F(SdlEventRouterTest, TypingEditsTheFocusedField) {
    // Focuses the field directly, so the test depends on keyboard events alone.
    field->Press();
    ASSERT_TRUE(field->isFocused());
    router.Route(TextInput("ab"));
    router.Route(TextInput("c"));
    EXPECT_EQ(field->text(), "abc");
    router.Route(Key(true, SDLK_BACKSPACE));
    router.Route(Key(true, SDLK_BACKSPACE, true));  // held: repeats delete too
    EXPECT_EQ(field->text(), "a");
    router.Route(Key(true, SDLK_RETURN));
    EXPECT_FALSE(field->isFocused());
}

TEST_F(SdlEventRouterTest, ResizeKeepsThePixelRatio) {
    router.SetSizes(640, 360, 1280, 720);
    // SetSizes fixed the ratio at 1280 / 640 = 2, so a window of 400 by 300 means 800 by 600
    // pixels. Screen and Canvas must both follow.
    router.Route(Resize(400, 300));
    EXPECT_EQ(Screen::width, 800);
    EXPECT_EQ(Screen::height, 600);
    EXPECT_EQ(Canvas::screenSize(), (Vector2{800, 600}));
}

TEST_F(SdlEventRouterTest, CloseButtonQuits) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    EXPECT_FALSE(Application::quitRequested());
    router.Route(e);
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(SdlEventRouterTest, StickMovesTheAxesOutsideTheDeadZone) {
    struct Case {
        uint8_t axis;
        int16_t value;
        const char* name;
        float expected;
    };
    const float dz = SdlEventRouter::kStickDeadZone;
    // The middle of the range beyond the dead zone, which is stretched to run from 0 to 1. Were
    // the dead zone 0.2, this would be 0.6, and (0.6 - 0.2) / 0.8 gives the 0.5 expected below.
    const int16_t half = int16_t(32767 * (dz + (1 - dz) / 2));
    // SDL counts the stick's y as positive downward, so full up is -32767 and must read as +1. The
    // fourth case stays just within the dead zone and reads 0. The last one follows a half-pulled
    // trigger and shows that it returns to rest.
    for (Case c : {Case{SDL_CONTROLLER_AXIS_LEFTX, 32767, "Horizontal", 1},
                   Case{SDL_CONTROLLER_AXIS_LEFTX, -32767, "Horizontal", -1},
                   Case{SDL_CONTROLLER_AXIS_LEFTX, half, "Horizontal", 0.5f},
                   Case{SDL_CONTROLLER_AXIS_LEFTX, int16_t(32767 * dz * 0.9f), "Horizontal", 0},
                   Case{SDL_CONTROLLER_AXIS_LEFTY, -32767, "Vertical", 1},
                   Case{SDL_CONTROLLER_AXIS_LEFTY, 32767, "Vertical", -1},
                   Case{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "Right Trigger", 1},
                   Case{SDL_CONTROLLER_AXIS_TRIGGERLEFT, half, "Left Trigger", 0.5f},
                   Case{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, "Left Trigger", 0}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        router.Route(StickAxis(c.axis, c.value));
        // The tolerance covers the fraction lost when half is cut to a whole number.
        EXPECT_NEAR(Input::GetAxisRaw(c.name), c.expected, 1e-3);
    }
}

SDL_Event WindowEvent(uint8_t event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

TEST_F(SdlEventRouterTest, WindowFocusAndMinimiseReachTheApplicationState) {
    SdlEventRouter router;
    router.SetSizes(1280, 720, 1280, 720);
    // The steps build on each other, each starting from the state the one before left. Losing
    // focus does not pause, while minimising or hiding does both. The move at the end must change
    // nothing, and it leaves the global state focused and running, which TearDown does not reset.
    struct Step {
        uint8_t event;
        bool focus, paused;
    } steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, false, false}, {SDL_WINDOWEVENT_FOCUS_GAINED, true, false},
        {SDL_WINDOWEVENT_MINIMIZED, false, true},   {SDL_WINDOWEVENT_RESTORED, true, false},
        {SDL_WINDOWEVENT_HIDDEN, false, true},      {SDL_WINDOWEVENT_SHOWN, true, false},
        {SDL_WINDOWEVENT_MOVED, true, false},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(int(st.event));
        router.Route(WindowEvent(st.event));
        EXPECT_EQ(ApplicationState::hasFocus(), st.focus);
        EXPECT_EQ(ApplicationState::isPaused(), st.paused);
    }
}

}  // namespace
}  // namespace quill::test
