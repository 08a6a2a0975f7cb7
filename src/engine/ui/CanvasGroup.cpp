/*
 * Folds the enabled groups on an object and its ancestors into one state: alphas multiply, while
 * each switch stays on only if no group turns it off.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/Transform.h"

namespace quill {

CanvasGroup::State CanvasGroup::StateAt(const GameObject* go) {
    State s;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after the object's whole list, so groups beside the one that ignores its parents
        // still count.
        if (stop) break;
    }
    return s;
}

namespace {
Registration<CanvasGroup, Component> canvasGroupType("CanvasGroup", [](auto& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
});
}  // namespace

}  // namespace quill
