/*
 * Translates one SDL event at a time into calls on InputEvents, Input, EventSystem and
 * ApplicationState. Route is the entry point and switches on the event type; positions are
 * converted with the window and pixel sizes, which SetSizes has to keep current for clicks to land
 * where things are drawn. The finger map is the other state: a finger gets a pointer id when it
 * lands, keeps it while it moves and gives it up when it lifts.
 */
#include "engine/window/SdlEventRouter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/scene/ApplicationState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/Input.h"
#include "engine/window/InputEvents.h"

namespace quill {

namespace {

// Input counts left 0, right 1, middle 2, whereas SDL puts the middle button before the right one.
// Other buttons give -1, which Route drops.
int MouseButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

float StickValue(int16_t raw) {
    // Half deflection, raw 16384, is about 0.5 here and leaves as (0.5 - 0.2) / 0.8 = 0.375.
    // Triggers come through here as well, so a pull below the dead zone reads as 0.
    float v = float(raw) / 32767.0f;
    if (std::fabs(v) < SdlEventRouter::kStickDeadZone) return 0;
    // Rescaled so the stick still reaches 1, starting from 0 at the dead zone's edge.
    v = (std::fabs(v) - SdlEventRouter::kStickDeadZone) / (1 - SdlEventRouter::kStickDeadZone) *
        (v < 0 ? -1.0f : 1.0f);
    return v;
}

}  // namespace

// The result points into static strings or literals, so it stays valid after the call. Letters and
// digits have consecutive key codes in SDL, which is why an offset from the first one finds the
// name.
std::string_view SdlEventRouter::KeyName(int32_t key) {
    static const std::string kLetters = "abcdefghijklmnopqrstuvwxyz", kDigits = "0123456789";
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string_view(kLetters).substr(size_t(key - SDLK_a), 1);
    if (key >= SDLK_0 && key <= SDLK_9)
        return std::string_view(kDigits).substr(size_t(key - SDLK_0), 1);
    switch (key) {
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_SPACE:
            return "space";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "return";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            return "escape";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_TAB:
            return "tab";
        case SDLK_LSHIFT:
            return "left shift";
        case SDLK_RSHIFT:
            return "right shift";
        case SDLK_LCTRL:
            return "left ctrl";
        case SDLK_RCTRL:
            return "right ctrl";
        case SDLK_LALT:
            return "left alt";
        case SDLK_RALT:
            return "right alt";
        default:
            break;
    }
    static const char* kF[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                               "f7", "f8", "f9", "f10", "f11", "f12"};
    // F1 to F12 are consecutive key codes too, so the offset indexes the table.
    if (key >= SDLK_F1 && key <= SDLK_F12) return kF[key - SDLK_F1];
    return {};
}

void SdlEventRouter::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // Sizes of zero or less become 1, because Resized and ToScreen divide by the window size.
    windowWidth_ = windowWidth > 0 ? windowWidth : 1;
    windowHeight_ = windowHeight > 0 ? windowHeight : 1;
    pixelWidth_ = pixelWidth > 0 ? pixelWidth : 1;
    pixelHeight_ = pixelHeight > 0 ? pixelHeight : 1;
    Canvas::SetScreenSize({float(pixelWidth_), float(pixelHeight_)});
}

void SdlEventRouter::Resized(int windowWidth, int windowHeight) {
    // Same pixels per window unit as before; the loop sets the exact drawable size after.
    const float sx = float(pixelWidth_) / float(windowWidth_);
    // Both scales are taken before SetSizes overwrites the members they come from. With a 1280
    // wide window of 2560 pixels the scale is 2, so a resize to 1000 units gives 2000 pixels.
    const float sy = float(pixelHeight_) / float(windowHeight_);
    SetSizes(windowWidth, windowHeight, int(std::lround(windowWidth * sx)),
             int(std::lround(windowHeight * sy)));
}

Vector2 SdlEventRouter::ToScreen(float x, float y) const {
    const float sx = float(pixelWidth_) / float(windowWidth_);
    const float sy = float(pixelHeight_) / float(windowHeight_);
    // The flip happens in pixels, after scaling: in a window 720 units and 1440 pixels high, y =
    // 100 becomes 1440 - 200 = 1240.
    return {x * sx, float(pixelHeight_) - y * sy};
}

int SdlEventRouter::PointerOfFinger(int64_t finger, bool add) {
    // A finger already down keeps its id, whatever `add` says. An unknown one is registered only
    // when `add` is set and otherwise gives -1.
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!add) return -1;
    // The lowest free id from 1, so a second finger is pointer 2 while the first is down.
    int id = 1;
    // Ids freed by lifted fingers are used again: with 1, 2 and 3 down, lifting 2 makes the next
    // finger 2, not 4.
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& f) { return f.second == id; }))
        ++id;
    fingers_[finger] = id;
    return id;
}

// Focus and background are reported separately, as a window can lose the focus and still be
// visible.
void SdlEventRouter::RouteWindowState(uint8_t windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            ApplicationState::SetWindowFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ApplicationState::SetWindowFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            ApplicationState::SetInBackground(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            ApplicationState::SetInBackground(false);
            break;
        default:
            break;
    }
}

void SdlEventRouter::Route(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            // Keys still held when the focus goes are released here, since their key-up may go to
            // another window and would leave them stuck down.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Resized(e.window.data1, e.window.data2);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Input::ReleaseAll();
            // Runs for every window event, so a lost focus first releases the input and then
            // reaches ApplicationState.
            RouteWindowState(e.window.event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const std::string_view name = KeyName(e.key.keysym.sym);
            // Return and keypad enter share one name, as do escape and a phone's back button, so
            // nothing further on can tell them apart. Keys without a name are dropped.
            if (!name.empty()) InputEvents::Key(name, down);
            // A held backspace deletes on every repeat.
            if (down && e.key.repeat && e.key.keysym.sym == SDLK_BACKSPACE)
                EventSystem::SendDeleteBackward();
            break;
        }
        case SDL_TEXTINPUT:
            EventSystem::SendText(e.text.text);
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events have it
            InputEvents::PointerMove(ToScreen(float(e.motion.x), float(e.motion.y)), 0);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also makes mouse events out of touches; without this check one tap would press
            // twice, as pointer 0 and as its finger's pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = MouseButtonOf(e.button.button);
            if (b < 0) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 p = ToScreen(float(e.button.x), float(e.button.y));
            // Only the left button is a pointer, as a finger would be.
            if (b == 0) {
                down ? InputEvents::PointerDown(p, 0) : InputEvents::PointerUp(p, 0);
            } else {
                // The position goes first, so that the button change is recorded with the mouse
                // already at the place of the click.
                Input::SetMousePosition(p);
                Input::SetMouseButton(b, down);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, not in window units, so
            // ToScreen does not apply. On 1280 by 720 pixels, (0.5, 0.25) is (640, 540).
            const Vector2 p = {e.tfinger.x * float(pixelWidth_),
                               (1 - e.tfinger.y) * float(pixelHeight_)};
            // Only a landing finger may take a new id; a move or lift of a finger that is not in
            // the map is ignored.
            const int id = PointerOfFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) {
                InputEvents::PointerDown(p, id);
            } else if (e.type == SDL_FINGERMOTION) {
                InputEvents::PointerMove(p, id);
            } else {
                InputEvents::PointerUp(p, id);
                // Erased after PointerUp, which still needs the id; from here on another finger
                // can take it.
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL sends button and axis events only for controllers that have been opened, so the
            // handle is kept open and not closed here. The name can be null.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                const char* name = SDL_GameControllerName(c);
                Debug::Log(std::string("gamepad: ") + (name ? name : "unnamed"));
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Every axis gets the same dead zone, in SDL's own direction; no sign is flipped here.
            InputEvents::PadAxis(e.caxis.axis, StickValue(e.caxis.value));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            InputEvents::PadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

}  // namespace quill
