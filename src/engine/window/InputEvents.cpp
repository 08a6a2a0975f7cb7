/*
 * Takes key, pointer and pad events, records them in Input and hands the UI its share through
 * EventSystem. Input is written first, so whatever EventSystem does during the call already reads
 * the new state. Pointer 0 doubles as the left mouse button; other pointers reach EventSystem
 * alone. The lookups at the end translate between SDL's names and indices and the names Input
 * uses.
 */
#include "engine/window/InputEvents.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/window/Input.h"

namespace quill {

namespace {

// In SDL's order (SDL_GameControllerButton and SDL_GameControllerAxis).
const char* const kPadButtons[] = {"a",
                                   "b",
                                   "x",
                                   "y",
                                   "back",
                                   "guide",
                                   "start",
                                   "leftstick",
                                   "rightstick",
                                   "leftshoulder",
                                   "rightshoulder",
                                   "dpup",
                                   "dpdown",
                                   "dpleft",
                                   "dpright",
                                   "misc1"};
const char* const kPadAxes[] = {"leftx",  "lefty",       "rightx",
                                "righty", "lefttrigger", "righttrigger"};
// Input's axis for each pad axis; a stick's y is flipped, the game's Vertical being up.
const char* const kInputAxes[] = {"Horizontal",    "Vertical",     "Right Stick X",
                                  "Right Stick Y", "Left Trigger", "Right Trigger"};

// Set by key, pad and pointer-down events, even a release or an index that is then ignored, but
// not by pointer moves or pointer releases. Nothing here clears it.
bool delivered = false;

template <size_t N>
int IndexOf(const char* const (&names)[N], std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return int(i);
    return -1;
}

template <size_t N>
std::string Joined(const char* const (&names)[N]) {
    std::string s;
    for (const char* n : names) s += (s.empty() ? "" : ", ") + std::string(n);
    return s;
}

}  // namespace

void InputEvents::Key(std::string_view name, bool down) {
    delivered = true;
    // Read before SetKey: afterwards it would equal the new state, and each press would pass for a
    // repeat.
    const bool was = Input::GetKey(name);
    Input::SetKey(name, down);
    if (!down || was) return;  // the focused control sees each press once, not its repeats
    if (name == "return") EventSystem::SendSubmit();
    if (name == "backspace") EventSystem::SendDeleteBackward();
}

void InputEvents::PointerDown(Vector2 screen, int pointerId) {
    delivered = true;
    if (pointerId == 0) {
        Input::SetMousePosition(screen);
        Input::SetMouseButton(0, true);
    }
    EventSystem::PointerDown(screen, pointerId);
}

void InputEvents::PointerMove(Vector2 screen, int pointerId) {
    if (pointerId == 0) Input::SetMousePosition(screen);
    EventSystem::PointerMove(screen, pointerId);
}

void InputEvents::PointerUp(Vector2 screen, int pointerId) {
    if (pointerId == 0) {
        Input::SetMousePosition(screen);
        Input::SetMouseButton(0, false);
    }
    EventSystem::PointerUp(screen, pointerId);
}

void InputEvents::PadButton(int index, bool down) {
    delivered = true;
    // Input names only buttons 0 to 15, and its lookup throws on others, so a higher index is
    // dropped here.
    if (index < 0 || index >= 16) return;
    const bool was = Input::GetKey(PadButtonKey(index));
    Input::SetKey(PadButtonKey(index), down);
    // The pad's A presses the focused control, as Enter does.
    if (down && !was && index == PadButtonIndex("a")) EventSystem::SendSubmit();
}

void InputEvents::PadAxis(int index, float value) {
    delivered = true;
    if (index < 0 || index >= int(std::size(kInputAxes))) return;
    // These are lefty and righty: -0.7 from the pad is stored as 0.7. Triggers pass unchanged.
    const bool stickY = index == 1 || index == 3;
    Input::SetStick(kInputAxes[index], stickY ? -value : value);
}

bool InputEvents::anyDelivered() {
    return delivered;
}

int InputEvents::PadButtonIndex(std::string_view sdlName) {
    return IndexOf(kPadButtons, sdlName);
}

int InputEvents::PadAxisIndex(std::string_view sdlName) {
    return IndexOf(kPadAxes, sdlName);
}

std::string InputEvents::PadButtonNames() {
    return Joined(kPadButtons);
}

std::string InputEvents::PadAxisNames() {
    return Joined(kPadAxes);
}

// Lower-casing is the whole translation: "Left Shift" becomes "left shift". A name Input lacks
// gives an empty string, and so does one starting with "joystick", so a keyboard name cannot stand
// for a pad button.
std::string InputEvents::KeyOfSdlName(std::string_view sdlName) {
    std::string s;
    // The cast matters for bytes above 127, since tolower is undefined for negative values.
    for (char c : sdlName) s += char(std::tolower(static_cast<unsigned char>(c)));
    return Input::IsKeyName(s) && s.rfind("joystick", 0) != 0 ? s : std::string();
}

const std::string& InputEvents::PadButtonKey(int index) {
    // Polled for every pad binding each frame: the names of the buttons a pad can have (SDL's
    // and the 16 Input knows) are made once.
    static const std::vector<std::string> named = [] {
        std::vector<std::string> v;
        for (size_t i = 0; i < std::max<size_t>(std::size(kPadButtons), 16); ++i)
            v.push_back("joystick button " + std::to_string(i));
        return v;
    }();
    if (index >= 0 && size_t(index) < named.size()) return named[size_t(index)];
    // Such an index has no key in Input. The string is reused, so the returned reference changes
    // with the next out-of-range call on the same thread.
    thread_local std::string other;
    other = "joystick button " + std::to_string(index);
    return other;
}

}  // namespace quill
