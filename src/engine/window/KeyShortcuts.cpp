/*
 * Presses on-screen buttons on behalf of keys and pad buttons, once a frame in the input phase.
 * Apply walks the table in shortcuts() and, only for an action pressed this frame, has Target
 * search the scene for a button that can be pressed now.
 */
#include "engine/window/KeyShortcuts.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/window/Controls.h"

namespace quill {

const std::vector<KeyShortcuts::Shortcut>& KeyShortcuts::shortcuts() {
    static const auto* list = new std::vector<Shortcut>{
        {Controls::Action::DetachTrailer,
         {"DetachButton", "DetachTrailerButton", "DetachTrailer", "TrailerButton", "Detach"}},
        {Controls::Action::Camera,
         {"CameraButton", "CameraChangeButton", "ChangeCamera", "CamButton", "CameraBtn"}},
    };
    return *list;
}

Button* KeyShortcuts::Target(const Shortcut& shortcut) {
    const std::vector<Button*> buttons = FindObjectsOfType<Button>();
    // The order of the names outranks scene order: an object called "DetachButton" wins over one
    // called "Detach" that comes earlier in the scene.
    for (const std::string& name : shortcut.names)
        for (Button* b : buttons)
            if (b->gameObject()->name == name && b->isActiveAndEnabled() && b->interactable())
                return b;
    return nullptr;
}

namespace {
// In the frame's input phase, so keys from the window and from a scenario are seen alike.
const int kShortcutsHook = World::Get().AddHook(World::Phase::Input, [] { KeyShortcuts::Apply(); });
}  // namespace

void KeyShortcuts::Apply() {
    for (const Shortcut& s : shortcuts()) {
        if (!Controls::Pressed(s.action)) continue;
        if (Button* b = Target(s))
            World::Guard(std::string("key shortcut: ") + Controls::Of(s.action).what,
                         [b] { b->Press(); });
    }
}

}  // namespace quill
