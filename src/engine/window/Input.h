#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"

namespace quill {

// The desktop's keyboard, mouse and gamepad as game code and packages read them. The window's
// event pump feeds it; headless nothing does, so every key reads as up and every axis as 0.
// Key names are lower case as printed on the key: "a".."z", "0".."9", "up", "down", "left",
// "right", "space", "return", "escape", "backspace", "tab", "left shift", "right shift",
// "left ctrl", "right ctrl", "left alt", "right alt", "f1".."f12", and "joystick button 0".."15"
// for gamepad buttons. Unknown names are errors (std::invalid_argument), as typos would be.
class Input {
public:
    // Held now / went down this frame / came up this frame.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();

    // "Horizontal" (left/right, a/d, left stick x) and "Vertical" (down/up, s/w, left stick y),
    // -1..1. GetAxis moves toward the keys at 3 units a second and snaps through 0 on reversal;
    // a stick that is pushed further than the keys wins. "Left Trigger" and "Right Trigger" are
    // the gamepad's triggers, 0..1; "Right Stick X" and "Right Stick Y" its right stick.
    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis);

    // Virtual buttons: "Jump" (space), "Submit" (return), "Cancel" (escape), "Fire1" (left ctrl
    // or the left mouse button).
    static bool GetButton(std::string_view button);
    static bool GetButtonDown(std::string_view button);
    static bool GetButtonUp(std::string_view button);

    // Mouse: 0 left, 1 right, 2 middle; position in screen pixels from the bottom-left.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();

    // Feeding, by the event pump (and tests and tools). Frame order: BeginFrame, the events,
    // Advance by the frame's real time, then the frame runs.
    static void BeginFrame();
    static void SetKey(std::string_view name, bool down);
    static void SetMouseButton(int button, bool down);
    static void SetMousePosition(Vector2 screen);
    // A gamepad stick or trigger on an axis, -1..1 (dead zone already applied by the feeder).
    static void SetStick(std::string_view axis, float value);
    static void Advance(float seconds);
    // Lets go of everything held (the window lost the focus).
    static void ReleaseAll();
    // Back to nothing held, axes at rest.
    static void Reset();

    static bool IsKeyName(std::string_view name);
    static const std::vector<std::string>& keyNames();
};

}  // namespace quill
