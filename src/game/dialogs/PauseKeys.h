#pragma once

namespace quill {

class Button;
class GameObject;

// Escape and the pad's Start pause a mission and resume it, as the on-screen pause button
// does. The pause is found through its opener: the active, interactable button wired to
// `Buttons("Pause")` of a GamePausedDialog (or of the older controller's GameHandler); while
// the dialog it opens is up, the key presses that dialog's resume button instead.
class PauseKeys {
public:
    // The button the keys press now, or null (no mission, or nothing can be pressed).
    static Button* Target();
    // Called in every frame's input phase.
    static void Apply();
};

}  // namespace quill
