#include "engine/ui/UiGraphics.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

namespace quill {

namespace {

// The type look-up keeps its list between frames, so this is cheap every frame.
std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // Stable, so canvases of equal order keep the order they were found in: orders 1, 0, 1 give
    // the 0, then the first 1, then the second.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

// Every enabled graphic with a rectangle, in draw order.
void Walk(const std::function<void(Graphic&, RectTransform&, const Canvas&)>& visit) {
    for (Canvas* root : RootCanvases()) {
        std::function<void(GameObject*)> go = [&](GameObject* g) {
            // A disabled nested canvas hides its own graphics and its whole subtree. The root
            // needs no test, as RootCanvases has already dropped disabled ones.
            if (g != root->gameObject())
                if (auto* nested = g->GetComponent<Canvas>(); nested && !nested->enabled()) return;
            auto* rt = g->GetComponent<RectTransform>();
            for (auto& c : g->components()) {
                auto* graphic = dynamic_cast<Graphic*>(c.get());
                // Without a rectangle the object's graphics are left out, but its children are
                // still visited.
                if (graphic && rt && graphic->alive() && graphic->enabled())
                    visit(*graphic, *rt, *root);
            }
            for (Transform* child : g->transform()->children()) {
                GameObject* cg = child->gameObject();
                if (cg->alive() && cg->activeSelf()) go(cg);
            }
        };
        go(root->gameObject());
    }
}

// Controls change how their graphics look: tints by state, a toggle's check mark by its value.
std::unordered_map<uint64_t, Color> Tints() {
    std::unordered_map<uint64_t, Color> tints;
    auto multiply = [&](const Graphic* g, Color c) {
        if (!g) return;
        // Starts at white, the neutral factor, so a graphic shared by several controls gets the
        // product of their tints.
        auto [it, fresh] = tints.try_emplace(g->GetInstanceID(), Color::white());
        it->second = it->second * c;
    };
    for (Canvas* root : RootCanvases()) {
        for (Selectable* s : root->GetComponentsInChildren<Selectable>()) {
            if (!s->enabled()) continue;
            if (s->transition == Selectable::Transition::ColorTint)
                multiply(s->targetGraphic.get(), s->CurrentTint());
            // An off mark is not dropped from the collected list: it gets alpha 0 through the same
            // product.
            if (auto* t = dynamic_cast<Toggle*>(s))
                multiply(t->graphic.get(), Color{1, 1, 1, t->isOn() ? 1.0f : 0.0f});
        }
    }
    return tints;
}

}  // namespace

std::vector<UiGraphics::Item> UiGraphics::Collect() {
    UpdateLayout();
    auto tints = Tints();
    std::vector<Item> items;
    Walk([&](Graphic& g, RectTransform& rt, const Canvas& canvas) {
        CanvasGroup::State groups = CanvasGroup::StateAt(g.gameObject());
        if (groups.alpha <= 0) return;
        Item it;
        it.graphic = &g;
        it.graphicId = g.GetInstanceID();
        it.object = g.gameObject();
        it.sortingOrder = canvas.sortingOrder;
        auto corners = rt.GetWorldCorners();
        for (int i = 0; i < 4; ++i) it.corners[i] = {corners[i].x, corners[i].y};
        it.screenRect = rt.GetWorldRect();
        it.groupAlpha = groups.alpha;
        Color tint = Color::white();
        if (auto t = tints.find(it.graphicId); t != tints.end()) tint = t->second;
        // Colour alpha 0.8, tint alpha 0.5 and group alpha 0.5 give 0.2.
        auto finish = [&](Color c) {
            c = c * tint;
            c.a *= groups.alpha;
            return c;
        };
        it.color = finish(g.color);
        if (auto* image = dynamic_cast<Image*>(&g)) {
            it.kind = Item::Kind::Image;
            it.sprite = image->sprite;
            it.imageType = image->type;
            it.fillMethod = image->fillMethod;
            it.fillAmount = image->fillAmount();
            it.fillOrigin = image->fillOrigin;
            it.fillClockwise = image->fillClockwise;
            it.preserveAspect = image->preserveAspect;
        } else if (auto* text = dynamic_cast<Text*>(&g)) {
            it.kind = Item::Kind::Text;
            it.runs = text->Runs();
            // Runs come with the label's raw colour or a tag's, so each needs the tint and group
            // alpha too; `it.color` does not reach them.
            for (auto& run : it.runs) run.style.color = finish(run.style.color);
            it.alignment = text->alignment;
            it.font = text->font;
            // Absolute, so a label flipped upside down keeps a positive size: font size 14 at
            // scale -2 means 28 pixels.
            it.pixelsPerUnit = Mathf::Abs(rt.transform()->lossyScale().y);
        } else {
            return;  // a graphic kind the drawer does not know
        }
        items.push_back(std::move(it));
    });
    return items;
}

std::vector<GameObject*> UiGraphics::RaycastAll(Vector2 screen) {
    std::vector<GameObject*> hits;
    Walk([&](Graphic& g, RectTransform& rt, const Canvas&) {
        if (!g.raycastTarget || !CanvasGroup::StateAt(g.gameObject()).blocksRaycasts) return;
        if (RectTransformUtility::RectangleContainsScreenPoint(&rt, screen))
            hits.push_back(g.gameObject());
    });
    std::reverse(hits.begin(), hits.end());
    // An object with several raycast graphics is hit once for each. Walk visits them back to back,
    // so the repeats are neighbours and `unique` removes them.
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    return hits;
}

GameObject* UiGraphics::Raycast(Vector2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

bool UiGraphics::OnTop(GameObject& control, Vector2* centre) {
    const RectTransform* rt = control.GetComponent<RectTransform>();
    if (!rt || !rt->canvas() || !control.activeInHierarchy()) return false;
    const Vector2 c = rt->GetWorldRect().center();
    if (centre) *centre = c;
    if (c.x < 0 || c.y < 0 || c.x >= float(Screen::width) || c.y >= float(Screen::height))
        return false;
    for (GameObject* g = EventSystem::PressTarget(Raycast(c)); g; g = g->parentObject())
        if (g == &control) return true;
    return false;
}

namespace {

// What a layout read, as it last ran.
struct CanvasSeen {
    const Canvas* canvas;
    bool enabled;
    Canvas::ScaleMode mode;
    float scaleFactor;
    Vector2 referenceResolution;
    float match;
    bool operator==(const CanvasSeen&) const = default;
};
struct LayoutSeen {
    std::uint64_t transforms = 0;  // Transform::changeCount() once it was done
    std::uint64_t edits = 0;
    std::uint64_t activeTree = 0;
    int screenWidth = 0, screenHeight = 0;
    std::vector<CanvasSeen> canvases;
    // Every rectangle the pass from the roots placed: the same set until something that
    // starts a pass from the roots changes, so only these can need a move taken in.
    std::vector<const RectTransform*> placed;
    bool valid = false;
};
LayoutSeen& Seen() {
    static LayoutSeen seen;
    return seen;
}

CanvasSeen Snapshot(const Canvas* c) {
    return {c,
            c->enabled(),
            c->uiScaleMode,
            c->scaleFactor,
            c->referenceResolution,
            c->matchWidthOrHeight};
}

// Whether a layout must start from the roots: a rectangle's anchors, pivot, size or anchored
// position changed, objects came, went or were switched, a canvas or the screen changed.
bool LayoutChangedWhole() {
    const LayoutSeen& seen = Seen();
    World& world = World::Get();
    if (!seen.valid || seen.edits != RectTransform::edits() ||
        seen.activeTree != world.activeTreeVersion() || seen.screenWidth != Screen::width ||
        seen.screenHeight != Screen::height)
        return true;
    const auto& canvases = world.ComponentsOfType<Canvas>();
    if (canvases.size() != seen.canvases.size()) return true;
    for (size_t i = 0; i < canvases.size(); ++i) {
        const auto* c = static_cast<const Canvas*>(canvases[i]);
        if (!(Snapshot(c) == seen.canvases[i]) || !c->transform()->UntouchedSince(seen.transforms))
            return true;
    }
    return false;
}

void RememberLayoutInputs() {
    LayoutSeen& seen = Seen();
    World& world = World::Get();
    seen.edits = RectTransform::edits();
    seen.activeTree = world.activeTreeVersion();
    seen.screenWidth = Screen::width;
    seen.screenHeight = Screen::height;
    seen.canvases.clear();
    for (const Component* c : world.ComponentsOfType<Canvas>())
        seen.canvases.push_back(Snapshot(static_cast<const Canvas*>(c)));
    // Last: the layout's own moves leave everything where the next layout would put it.
    seen.transforms = Transform::changeCount();
    seen.valid = true;
}

}  // namespace

bool UiGraphics::UpdateLayoutIfChanged() {
    if (LayoutChangedWhole()) {
        UpdateLayout();
        return true;
    }
    // Only Transforms moved (tweens, code placing a marker): each takes in its own move, as
    // the pass from the roots would; a move changes no rectangle's size, so nothing below it
    // moves.
    LayoutSeen& seen = Seen();
    bool any = false;
    for (const RectTransform* rt : seen.placed) {
        if (rt->transform()->UntouchedSince(seen.transforms)) continue;
        rt->SyncWithTransform();
        any = true;
    }
    seen.transforms = Transform::changeCount();
    return any;
}

void UiGraphics::UpdateLayout() {
    // From each root down, handing every rectangle to its children, so no rectangle walks
    // back up to its canvas to find its parent's size.
    std::vector<const RectTransform*>& placed = Seen().placed;
    placed.clear();
    std::function<void(GameObject*, const Rect&)> place = [&](GameObject* g, const Rect& parent) {
        if (!g->alive() || !g->activeSelf()) return;
        const RectTransform* rt = g->GetComponent<RectTransform>();
        if (rt && rt->alive()) placed.push_back(rt);
        const Rect mine = rt && rt->alive() ? rt->SyncWithParentRect(parent) : Rect{};
        for (Transform* child : g->transform()->children()) place(child->gameObject(), mine);
    };
    for (Canvas* root : RootCanvases()) {
        root->ApplyToTransform();
        const Rect screen = root->rect();
        for (Transform* child : root->transform()->children()) place(child->gameObject(), screen);
    }
    RememberLayoutInputs();
}

void UiGraphics::InstallFrameHook() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::Get().AddHook(World::Phase::Input, [] { UpdateLayoutIfChanged(); });
}

}  // namespace quill
