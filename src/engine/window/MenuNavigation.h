#pragma once
#include <vector>

namespace quill {

class GameObject;
class Selectable;

// Menus from the keyboard and a game controller: the arrows and the d-pad move the focus to
// the nearest control in that direction among those a tap could reach now (so a dialog's
// buttons, not the menu under it); with nothing focused the first press focuses the top-left
// one. Enter and the pad's A press the focused control (through InputEvents). Runs in every
// frame's input phase.
class MenuNavigation {
public:
    enum class Direction { Up, Down, Left, Right };
    // Controls a tap could reach now, active and interactable.
    static std::vector<Selectable*> Reachable();
    // Where the focus goes from `from` (null: none yet) in `direction`; null when nowhere.
    static Selectable* Next(const Selectable* from, Direction direction);
    static void Apply();
};

}  // namespace quill
