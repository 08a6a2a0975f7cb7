#pragma once
#include <string>
#include <vector>

namespace quill {

class Button;

// Keys that press the game's on-screen buttons in a window: Escape (and a pad's Back) the pause
// button, "t" the trailer's detach button, "c" the camera button. A button is found by its
// object's name among the candidates, active and interactable, first in scene order; a key
// with no such button does nothing here (game code can still read it, e.g. "Cancel").
class KeyShortcuts {
public:
    struct Shortcut {
        std::string key;                 // an Input key name
        std::vector<std::string> names;  // button objects it presses, first found wins
    };
    static const std::vector<Shortcut>& shortcuts();

    // Presses what this frame's key presses ask for (the window calls it after the events).
    static void Apply();
    // The button a shortcut would press now, or nullptr.
    static Button* Target(const Shortcut& shortcut);
};

}  // namespace quill
