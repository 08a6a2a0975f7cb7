/*
 * Moves the UI focus by arrow key or d-pad, choosing the target from where the controls sit on
 * screen. Apply takes the first direction pressed this frame and asks Next for a control; Next
 * scores the centres of the controls Reachable lists, and the lowest score wins. The focus itself
 * lives in EventSystem, so when Next finds nothing it stays where it was.
 */
#include "engine/window/MenuNavigation.h"

#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiGraphics.h"
#include "engine/window/Input.h"
#include "engine/window/InputEvents.h"

namespace quill {

namespace {

Vector2 Centre(const Selectable& s) {
    const RectTransform* rt = s.gameObject()->GetComponent<RectTransform>();
    return rt ? rt->GetWorldRect().center() : Vector2{};
}

Vector2 Unit(MenuNavigation::Direction d) {
    using D = MenuNavigation::Direction;
    switch (d) {
        case D::Up:
            return {0, 1};
        case D::Down:
            return {0, -1};
        case D::Left:
            return {-1, 0};
        case D::Right:
            return {1, 0};
    }
    return {};
}

const int kNavigationHook =
    World::Get().AddHook(World::Phase::Input, [] { MenuNavigation::Apply(); });

}  // namespace

std::vector<Selectable*> MenuNavigation::Reachable() {
    std::vector<Selectable*> out;
    // Layout comes first, because the test for being on top and the centres Next reads depend on
    // up-to-date rectangles.
    UiGraphics::UpdateLayout();
    for (Selectable* s : FindObjectsOfType<Selectable>())
        if (s->isActiveAndEnabled() && s->IsInteractable() && UiGraphics::OnTop(*s->gameObject()))
            out.push_back(s);
    return out;
}

Selectable* MenuNavigation::Next(const Selectable* from, Direction direction) {
    const std::vector<Selectable*> all = Reachable();
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    // A focused control that can no longer be reached, such as one now under a dialog, counts as
    // no focus at all.
    if (!from || std::find(all.begin(), all.end(), from) == all.end()) {
        // Reading order: the highest row first, then the leftmost.
        for (Selectable* s : all) {
            const Vector2 c = Centre(*s);
            // Height outweighs the horizontal place: a control at (500, 300) scores -2999500 and
            // one at (100, 200) scores -1999900, so the higher one wins although it is further
            // right.
            const float score = -c.y * 10000 + c.x;
            if (score < bestScore) bestScore = score, best = s;
        }
        return best;
    }
    const Vector2 at = Centre(*from), dir = Unit(direction);
    for (Selectable* s : all) {
        if (s == from) continue;
        const Vector2 d = Centre(*s) - at;
        const float along = d.x * dir.x + d.y * dir.y;
        // Controls level with the current one or behind it are no candidates.
        if (along <= 1) continue;
        // The distance off the axis counts double: 100 ahead and 0 aside scores 100, while 60
        // ahead and 30 aside scores 120 and loses.
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Straight ahead beats a nearer one off to the side.
        const float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = s;
    }
    return best;
}

void MenuNavigation::Apply() {
    struct Press {
        Direction direction;
        const char* key;
        const char* pad;
    };
    static const Press kPresses[] = {{Direction::Up, "up", "dpup"},
                                     {Direction::Down, "down", "dpdown"},
                                     {Direction::Left, "left", "dpleft"},
                                     {Direction::Right, "right", "dpright"}};
    for (const Press& p : kPresses) {
        if (!Input::GetKeyDown(p.key) &&
            !Input::GetKeyDown(InputEvents::PadButtonKey(InputEvents::PadButtonIndex(p.pad))))
            continue;
        GameObject* focused = EventSystem::currentSelectedGameObject();
        const Selectable* from = focused ? focused->GetComponent<Selectable>() : nullptr;
        if (Selectable* to = Next(from, p.direction))
            EventSystem::SetSelectedGameObject(to->gameObject());
        // One move a frame at most, even when two directions are pressed together or the first
        // leads nowhere.
        return;
    }
}

}  // namespace quill
