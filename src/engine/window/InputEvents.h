#pragma once
#include <string>
#include <string_view>

#include "engine/core/Vector2.h"

namespace quill {

// The one way device input enters the engine, shared by the window's SDL events and the
// scenario runner's taps, keys and pad presses, so both reach the game alike: keys and pad
// buttons into Input (enter and backspace also to the focused control), pointers into the
// EventSystem (pointer 0, the mouse, also into Input's mouse), pad sticks and triggers into
// Input's axes. SDL-free. Screen points are pixels from the bottom-left.
class InputEvents {
public:
    // `name` is an Input key name ("escape", "up", "joystick button 6").
    static void Key(std::string_view name, bool down);
    static void PointerDown(Vector2 screen, int pointerId);
    static void PointerMove(Vector2 screen, int pointerId);
    static void PointerUp(Vector2 screen, int pointerId);
    // Game controller buttons by SDL's index (SDL_GameControllerButton).
    static void PadButton(int index, bool down);
    // Game controller axes by SDL's index (SDL_GameControllerAxis), -1..1 with the dead zone
    // applied, in SDL's sense (a stick's y grows downward).
    static void PadAxis(int index, float value);

    // Whether any device input came this run (headless: a scenario's key or pad), so readers
    // that leave Input alone headless know to follow it.
    static bool anyDelivered();

    // SDL's names of controller buttons ("a", "start", "dpup", ...) and axes ("leftx",
    // "righttrigger", ...): their index, or -1.
    static int PadButtonIndex(std::string_view sdlName);
    static int PadAxisIndex(std::string_view sdlName);
    static std::string PadButtonNames();  // "a, b, x, ..." for messages
    static std::string PadAxisNames();
    // The Input key name of SDL's name of a key ("Escape" -> "escape", "Left Shift" ->
    // "left shift"), or empty when Input has no such key.
    static std::string KeyOfSdlName(std::string_view sdlName);
    // The Input key a controller button arrives as ("joystick button 6" for start). For an
    // index outside the pad's buttons the text lasts until the next such call.
    static const std::string& PadButtonKey(int index);
};

}  // namespace quill
