#pragma once

namespace quill {

class Button;

// Escape and the pad's B go back, as a player expects of a menu: they press the back button
// of what is on screen (the one a tap could reach that closes its panel, leaves the level grid
// or answers "No"), or, on the main menu with nothing to close, the button that opens the exit
// dialog. In a mission Escape is the pause (PauseKeys) and is left to it.
class BackKey {
public:
    // The button going back presses now, or null.
    static Button* Target();
    // Called in every frame's input phase.
    static void Apply();
};

}  // namespace quill
