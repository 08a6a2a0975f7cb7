/*
 * Turns the pause key into a press of an on-screen button, so the key runs the same click calls as
 * the button itself. An input-phase hook runs Apply, which asks Target for a button; Target finds
 * it by reading the calls wired to the scene's buttons. No pause state is kept here: whether the
 * dialog's object is active decides between pausing and resuming.
 */
#include "game/dialogs/PauseKeys.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/window/Controls.h"
#include "game/dialogs/GamePausedDialog.h"
#include "game/mission/GameHandler.h"

namespace quill {

namespace {

// Null when the id finds nothing or the target is not a Component. The casts in DialogOpenedBy
// pass a null through, and Resumes tests for it.
Component* TargetOf(const PersistentCall& call) {
    return dynamic_cast<Component*>(Object::FindById(call.target));
}

bool CallsButtons(const PersistentCall& call, const char* command) {
    return call.method == "Buttons" && call.hasArg && call.arg.s == command;
}

// The dialog a pause opener's call opens, or null when the call opens none.
GameObject* DialogOpenedBy(const PersistentCall& call) {
    if (!CallsButtons(call, "Pause")) return nullptr;
    Component* c = TargetOf(call);
    if (auto* d = dynamic_cast<GamePausedDialog*>(c)) return d->gameObject();
    if (auto* h = dynamic_cast<GameHandler*>(c)) return h->pauseDialog.get();
    return nullptr;
}

// Walks up the parents. The root counts as within itself, and a null object is within nothing.
bool Within(const GameObject* g, const GameObject* root) {
    for (; g; g = g->parentObject())
        if (g == root) return true;
    return false;
}

// Inside an open pause dialog: the button that resumes (Buttons("Resume"), or one that closes
// the dialog's own object).
bool Resumes(const PersistentCall& call, const GameObject& dialog) {
    // The call must target a component on the dialog's own object, so a "DisableMe" aimed at some
    // other panel inside it does not count as resuming.
    Component* c = TargetOf(call);
    if (!c || c->gameObject() != &dialog) return false;
    return CallsButtons(call, "Resume") || call.method == "DisableMe";
}

bool CanPress(const Button& b) {
    return b.isActiveAndEnabled() && b.IsInteractable();
}

// The constant exists for its initializer, which registers the hook during static initialization.
const int kPauseKeysHook = World::Get().AddHook(World::Phase::Input, [] { PauseKeys::Apply(); });

}  // namespace

Button* PauseKeys::Target() {
    const std::vector<Button*> buttons = FindObjectsOfType<Button>();
    for (Button* opener : buttons) {
        for (const PersistentCall& call : opener->onClick.calls) {
            GameObject* dialog = DialogOpenedBy(call);
            if (!dialog) continue;
            if (!dialog->activeInHierarchy()) {
                // An opener that cannot be pressed is passed over, so a later one may still serve.
                if (CanPress(*opener)) return opener;
                continue;
            }
            // With the dialog up, the opener itself need not be pressable. If no button inside
            // resumes, the search goes on with the remaining calls and openers.
            for (Button* b : buttons) {
                if (!CanPress(*b) || !Within(b->gameObject(), dialog)) continue;
                for (const PersistentCall& c : b->onClick.calls)
                    if (Resumes(c, *dialog)) return b;
            }
        }
    }
    return nullptr;
}

void PauseKeys::Apply() {
    // Tested first, so the search through the scene's buttons runs only on a press.
    if (!Controls::Pressed(Controls::Action::Pause)) return;
    if (Button* b = Target()) World::Guard("the pause key", [b] { b->Press(); });
}

}  // namespace quill
