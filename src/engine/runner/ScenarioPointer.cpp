/*
 * Turns an object into the screen point where a pointer should press it, or throws with the reason
 * it can't be pressed. Aim takes the point from the UI rectangle or the main camera, then checks
 * in order the screen edges, the full-screen cover, the top-most UI hit and the controls'
 * interactable state. Points here have y growing upwards; FromTopLeft and Shown flip y against the
 * current Screen::height.
 */
#include "engine/runner/ScenarioPointer.h"

#include <cmath>
#include <cstdio>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runner/ScenarioFailure.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiGraphics.h"

namespace quill {

namespace {

// `root` itself counts as inside, and a null `g` gives false.
bool Within(const GameObject* g, const GameObject* root) {
    for (; g; g = g->parentObject())
        if (g == root) return true;
    return false;
}

bool OnScreen(Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < float(Screen::width) && p.y < float(Screen::height);
}

}  // namespace

std::string ScenarioPointer::PathOf(const GameObject* object) {
    std::string path;
    for (const GameObject* g = object; g; g = g->parentObject())
        path = g->name + (path.empty() ? "" : "/" + path);
    return path;
}

Vector2 ScenarioPointer::FromTopLeft(double x, double y) {
    return {float(x), float(Screen::height) - float(y)};
}

// On a screen 600 high, a point with y 150 is written with y 450.
std::string ScenarioPointer::Shown(Vector2 screen) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%.0f, %.0f]", std::round(screen.x),
                  std::round(float(Screen::height) - screen.y));
    return buf;
}

std::string ScenarioPointer::Cover() {
    auto& cover = ScenarioHooks::Get().screenCover;
    return cover ? cover() : std::string();
}

Vector2 ScenarioPointer::Aim(GameObject& target, const char* verb) {
    const std::string who = std::string(verb) + " '" + target.name + "': ";
    // Always throws, and the code below relies on that: `camera` is dereferenced right after its
    // null check.
    auto fail = [&](const std::string& why) { throw ScenarioFailure::Failed(who + why); };
    if (!target.activeInHierarchy()) fail("inactive");

    UiGraphics::UpdateLayout();
    const RectTransform* rect = target.GetComponent<RectTransform>();
    const bool ui = rect && rect->canvas();
    Vector2 p;
    if (ui) {
        p = rect->GetWorldRect().center();
    } else {
        Camera* camera = Camera::main();
        if (!camera) fail("no main camera sees it");
        const Vector3 s = camera->WorldToScreenPoint(target.transform()->position());
        // A point at or behind the camera plane has no usable x and y, so this comes before the
        // screen test.
        if (s.z <= 0) fail("behind the main camera");
        p = {s.x, s.y};
    }
    if (!OnScreen(p))
        fail("off screen (its centre at " + Shown(p) + " on a " + std::to_string(Screen::width) +
             "x" + std::to_string(Screen::height) + " screen)");
    if (std::string cover = Cover(); !cover.empty()) fail("covered by '" + cover + "'");

    // A UI target passes if the hit is itself or a descendant, such as a label inside a button. A
    // world object passes only if no UI is hit at all.
    GameObject* top = UiGraphics::Raycast(p);
    if (ui) {
        if (!top) fail("takes no pointer input (nothing there at " + Shown(p) + ")");
        if (!Within(top, &target)) fail("covered by '" + PathOf(top) + "'");
    } else if (top) {
        fail("covered by '" + PathOf(top) + "'");
    }
    // The press may go to an ancestor of the hit that lies outside the target; such a control
    // isn't judged here.
    GameObject* receiver = EventSystem::PressTarget(top);
    const Selectable* control = receiver ? receiver->GetComponent<Selectable>() : nullptr;
    if (control && Within(receiver, &target) && !control->IsInteractable())
        fail("not interactable");
    // The target's own control must be interactable even when a child would receive the press.
    if (const Selectable* own = target.GetComponent<Selectable>(); own && !own->IsInteractable())
        fail("not interactable");
    return p;
}

}  // namespace quill
