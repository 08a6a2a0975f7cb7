/*
 * Walks the live object trees of the world's roots to list components, pick one by position, or
 * resolve a path of names. The component searches share one depth-first walk, which a callback
 * ends by returning false. The path search goes down name by name and backs out of dead ends.
 * Returned pointers are not owned by the caller, and a search with no match returns nullptr or an
 * empty list.
 */
#include "engine/runner/SceneSearch.h"

#include "engine/scene/World.h"

namespace quill {
namespace {

// Visits components in scene order until `visit` returns false.
template <class F>
bool Visit(const GameObject& go, const TypeInfo& type, F& visit) {
    for (const auto& c : go.components()) {
        // A component whose type() is still null is skipped. A false from `visit` is passed up
        // through each level, so it ends the whole walk and not just this object.
        if (c->alive() && c->type() && c->type()->IsA(type) && !visit(c.get())) return false;
    }
    for (const Transform* child : go.transform()->children()) {
        const GameObject* g = child->gameObject();
        if (g->alive() && !Visit(*g, type, visit)) return false;
    }
    return true;
}

template <class F>
void VisitScene(const TypeInfo& type, F visit) {
    for (GameObject* root : World::Get().AllRoots()) {
        // Only roots are tested for being templates, so skipping one leaves out its entire
        // subtree.
        if (root->alive() && !root->isTemplate() && !Visit(*root, type, visit)) return;
    }
}

// Expects `go` to match names[depth - 1] already. For A/B/C with two children named B, a first B
// without a C yields nullptr and the loop goes on to the second.
GameObject* Descend(GameObject* go, const std::vector<std::string>& names, size_t depth) {
    if (depth == names.size()) return go;
    for (const Transform* child : go->transform()->children()) {
        GameObject* g = child->gameObject();
        if (!g->alive() || g->name != names[depth]) continue;
        if (GameObject* found = Descend(g, names, depth + 1)) return found;
    }
    return nullptr;
}

}  // namespace

std::vector<Component*> SceneSearch::ComponentsOf(const TypeInfo& type) {
    std::vector<Component*> out;
    VisitScene(type, [&](Component* c) {
        out.push_back(c);
        return true;
    });
    return out;
}

Component* SceneSearch::NthComponent(const TypeInfo& type, int index, int* count) {
    Component* found = nullptr;
    int seen = 0;
    VisitScene(type, [&](Component* c) {
        // The walk stops at the match, so for index 2 `seen` ends at 3 whatever the real total is.
        // Only a miss counts everything, and a negative index is such a miss.
        if (seen++ == index) {
            found = c;
            return false;
        }
        return true;
    });
    if (count) *count = seen;
    return found;
}

GameObject* SceneSearch::FindPath(const std::vector<std::string>& names) {
    // Guards the names[0] below.
    if (names.empty()) return nullptr;
    for (GameObject* root : World::Get().AllRoots()) {
        if (!root->alive() || root->isTemplate() || root->name != names[0]) continue;
        if (GameObject* found = Descend(root, names, 1)) return found;
    }
    return nullptr;
}

Component* SceneSearch::ComponentOn(const GameObject& object, const TypeInfo& type) {
    for (const auto& c : object.components()) {
        if (c->alive() && c->type() && c->type()->IsA(type)) return c.get();
    }
    return nullptr;
}

}  // namespace quill
