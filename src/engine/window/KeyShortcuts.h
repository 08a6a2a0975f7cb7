#pragma once
#include <string>
#include <vector>

#include "engine/window/Controls.h"

namespace quill {

class Button;

// Keys and pad buttons that press the vehicle kit's on-screen buttons (Controls' detach and
// camera). A button is found by its object's name among the candidates, active and
// interactable, first in scene order; a key with no such button does nothing here. The pause
// is the game's (it finds the pause dialog's opener).
class KeyShortcuts {
public:
    struct Shortcut {
        Controls::Action action;
        std::vector<std::string> names;  // button objects it presses, first found wins
    };
    static const std::vector<Shortcut>& shortcuts();

    // Presses what this frame's key presses ask for (the window calls it after the events).
    static void Apply();
    // The button a shortcut would press now, or nullptr.
    static Button* Target(const Shortcut& shortcut);
};

}  // namespace quill
