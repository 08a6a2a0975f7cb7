/*
 * Finds the one button that a back press stands for and presses it, so going back runs the same
 * click handlers as a tap. Apply runs from a World input hook and asks Target for the button.
 * Target judges the reachable buttons by the method names and arguments of their persistent
 * onClick calls, preferring the highest canvas, and falls back on the main menu's exit opener.
 */
#include "game/session/BackKey.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Controls.h"
#include "engine/window/Input.h"
#include "engine/window/MenuNavigation.h"
#include "game/dialogs/PauseKeys.h"
#include "game/session/ExitDialog.h"
#include "game/session/NMainMenu.h"

namespace quill {

namespace {

// Null when the id finds no object or the object is not a Component.
Component* TargetOf(const PersistentCall& call) {
    return dynamic_cast<Component*>(Object::FindById(call.target));
}

// A call that closes what it sits on or steps back out of it.
bool GoesBack(const PersistentCall& call) {
    static const char* const kMethods[] = {"DisableMe",  "DisableDialog",  "GotIt",
                                           "ClosePanel", "CloseMapButton", "BackToModeSelection"};
    static const char* const kCommands[] = {"No", "Ok", "Resume", "Close", "Later"};
    if (std::find_if(std::begin(kMethods), std::end(kMethods),
                     [&](const char* m) { return call.method == m; }) != std::end(kMethods))
        return true;
    // "Buttons" takes a command string, so the method name alone does not tell; only these
    // arguments count as going back.
    return call.method == "Buttons" && call.hasArg &&
           std::find_if(std::begin(kCommands), std::end(kCommands),
                        [&](const char* c) { return call.arg.s == c; }) != std::end(kCommands);
}

// A button with no RectTransform or canvas ranks as order 0.
int SortingOrderOf(const Button& b) {
    const RectTransform* rt = b.gameObject()->GetComponent<RectTransform>();
    const Canvas* c = rt ? rt->canvas() : nullptr;
    return c ? c->sortingOrder : 0;
}

// On the main menu: the button that opens the exit dialog.
Button* ExitOpener() {
    if (!NMainMenu::Instance || !NMainMenu::Instance->isActiveAndEnabled()) return nullptr;
    for (Button* b : FindObjectsOfType<Button>()) {
        if (!b->isActiveAndEnabled() || !b->IsInteractable()) continue;
        for (const PersistentCall& call : b->onClick.calls) {
            Component* c = TargetOf(call);
            if (!c || call.method != "EnableMe") continue;
            GameObject* opens = c->gameObject();
            // An exit dialog that is already open is skipped, so its opener is not pressed again.
            if (opens->GetComponent<ExitDialog>() && !opens->activeSelf()) return b;
        }
    }
    return nullptr;
}

// Initialising this constant registers the hook at program start; nothing else has to call Apply.
const int kBackKeyHook = World::Get().AddHook(World::Phase::Input, [] { BackKey::Apply(); });

}  // namespace

Button* BackKey::Target() {
    Button* best = nullptr;
    for (Selectable* s : MenuNavigation::Reachable()) {
        auto* b = dynamic_cast<Button*>(s);
        if (!b) continue;
        const bool back = std::any_of(b->onClick.calls.begin(), b->onClick.calls.end(), GoesBack);
        // On equal orders the later button wins: with orders 0, 5, 5 the third is taken.
        if (back && (!best || SortingOrderOf(*b) >= SortingOrderOf(*best))) best = b;
    }
    return best ? best : ExitOpener();
}

void BackKey::Apply() {
    if (!Controls::Pressed(Controls::Action::MenuBack)) return;
    // In a mission Escape pauses and resumes; the pad's B still goes back.
    if (Input::GetKeyDown("escape") && PauseKeys::Target()) return;
    if (Button* b = Target()) World::Guard("the back key", [b] { b->Press(); });
}

}  // namespace quill
