/*
 * Computes UI rectangles from anchors, pivot and size, and keeps the anchored position and the
 * Transform's local position in step. Each sync compares the Transform with the position last
 * written: if it differs, the Transform was moved from outside and the anchored position follows
 * it; if not, the Transform is placed from the anchors. Setters sync around their change and
 * reading the anchored position syncs first. Sizes are found by asking up the parents, while world
 * corners need the whole chain of Transforms updated.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace quill {

namespace {

// Exact on purpose: with a tolerance, a very small outside move would be taken for our own
// position and undone.
bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

Canvas* RootCanvasOn(const GameObject* go) {
    auto* c = go->GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

// The layout rectangle of any object: its RectTransform's, the screen for a root canvas without
// one, and an empty one at its origin for plain objects.
Rect RectOf(const GameObject* go) {
    // This asks the parent in turn, so the climb ends at a root canvas or at the first object
    // without a RectTransform. Below a plain object, anchors therefore span nothing and only
    // sizeDelta gives size.
    if (auto* rt = go->GetComponent<RectTransform>()) return rt->rect();
    if (auto* c = RootCanvasOn(go)) return c->rect();
    return {};
}

}  // namespace

std::uint64_t RectTransform::edits_ = 0;

// Keeps the anchored position and moves the Transform to suit the new values. Before the first
// sync only the field is set; that first sync then takes the Transform's position as the starting
// point.
template <class F>
void RectTransform::Change(F&& apply) {
    ++edits_;
    // Take in any outside move first, so it is measured against the old anchors.
    if (hasWritten_) SyncWithTransform();
    apply();
    if (hasWritten_) SyncWithTransform();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Change([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Change([&] { anchorMax_ = v; });
}
void RectTransform::SetPivot(Vector2 v) {
    Change([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Change([&] { sizeDelta_ = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Rect p = ParentRect();
    float parentSize = i == 0 ? p.width : p.height;
    Vector2 d = sizeDelta_;
    // The inverse of the size in RectIn. In a parent 400 wide with anchors at 0.25 and 0.75 the
    // span is 200, so a size of 300 needs a delta of 100. With the anchors apart, the result holds
    // only until the parent's size changes.
    d[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(d);
}

Vector2 RectTransform::anchoredPosition() const {
    SyncWithTransform();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    ++edits_;
    anchored_ = v;
    if (Transform* t = transform()) {
        // Claims the present position as our own, so the sync below applies `v`. Without this, an
        // outside move not yet taken in would overwrite it.
        written_ = t->localPosition();
        hasWritten_ = true;
    }
    SyncWithTransform();
}

Rect RectTransform::ParentRect() const {
    Transform* t = transform();
    Transform* p = t ? t->parent() : nullptr;
    return p ? RectOf(p->gameObject()) : Rect{};
}

// The point between the anchors at the pivot's fraction, in the parent's units. For a parent from
// -200 to 200 with anchors at 0.25 and 0.75, the anchors lie at -100 and 100; a pivot of 0 gives
// -100 and a pivot of 0.5 gives 0.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    Vector2 lo{parent.x + anchorMin_.x * parent.width, parent.y + anchorMin_.y * parent.height};
    Vector2 hi{parent.x + anchorMax_.x * parent.width, parent.y + anchorMax_.y * parent.height};
    return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

Rect RectTransform::rect() const {
    if (GameObject* go = gameObject())
        if (Canvas* c = RootCanvasOn(go)) return c->rect();
    return RectIn(ParentRect());
}

// Only the parent's size matters here. Anchors 0 and 1 with a sizeDelta of -20 in a parent 400
// wide give 380; a pivot of 0.25 then puts the left edge at -95.
Rect RectTransform::RectIn(const Rect& p) const {
    Vector2 size{(anchorMax_.x - anchorMin_.x) * p.width + sizeDelta_.x,
                 (anchorMax_.y - anchorMin_.y) * p.height + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SyncWithTransform() const {
    Transform* t = transform();
    if (!t) return;
    // A root canvas places its own Transform, so the anchors are not applied to it.
    if (Canvas* c = RootCanvasOn(gameObject())) {
        c->ApplyToTransform();
        return;
    }
    SyncWithParentRect(ParentRect());
}

Rect RectTransform::SyncWithParentRect(const Rect& parent) const {
    Transform* t = transform();
    if (!t) return RectIn(parent);
    Vector2 ref = AnchorReference(parent);
    Vector3 local = t->localPosition();
    // Say the reference is 50 and we wrote 70, so the anchored position is 20. If a tween moves
    // the Transform to 90, it becomes 40. If instead the reference shifts to 80, it stays 20 and
    // the Transform goes to 100.
    if (!hasWritten_ || !Same(local, written_)) anchored_ = {local.x - ref.x, local.y - ref.y};
    // Layout is flat, so the depth set on the Transform is kept.
    Vector3 want{ref.x + anchored_.x, ref.y + anchored_.y, local.z};
    if (!Same(want, local)) t->SetLocalPosition(want);
    written_ = want;
    hasWritten_ = true;
    return RectIn(parent);
}

void RectTransform::UpdateLayout() const {
    std::vector<Transform*> chain;
    for (Transform* t = transform(); t; t = t->parent()) chain.push_back(t);
    // The chain was gathered from this object upwards, so it is walked in reverse to start at the
    // root.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* go = (*it)->gameObject();
        if (auto* rt = go->GetComponent<RectTransform>())
            rt->SyncWithTransform();
        else if (Canvas* c = RootCanvasOn(go))
            c->ApplyToTransform();
    }
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    UpdateLayout();
    Rect r = rect();
    Transform* t = transform();
    std::array<Vector3, 4> local{Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0},
                                 Vector3{r.xMax(), r.yMax(), 0}, Vector3{r.xMax(), r.yMin(), 0}};
    // Without a Transform the corners stay in local units.
    if (t)
        for (Vector3& c : local) c = t->TransformPoint(c);
    return local;
}

Rect RectTransform::GetWorldRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    // All four corners count, since rotation can make any of them the outermost: a square of side
    // 100 turned by 45 degrees has bounds about 141 wide.
    for (const Vector3& p : c) {
        x0 = Mathf::Min(x0, p.x);
        y0 = Mathf::Min(y0, p.y);
        x1 = Mathf::Max(x1, p.x);
        y1 = Mathf::Max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Canvas* RectTransform::canvas() const {
    GameObject* go = gameObject();
    Canvas* found = nullptr;
    // The loop does not stop at the first canvas; the last one found is the topmost, so nested
    // canvases are passed over.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

namespace {
// Writes go through the setters, so changes made by property name also count in edits() and reach
// the Transform.
Registration<RectTransform, Component> rectTransformType("RectTransform", [](auto& t) {
    t.template Property<Vector2>(
        "anchorMin", [](const RectTransform& r) { return r.anchorMin(); },
        [](RectTransform& r, const Vector2& v) { r.SetAnchorMin(v); });
    t.template Property<Vector2>(
        "anchorMax", [](const RectTransform& r) { return r.anchorMax(); },
        [](RectTransform& r, const Vector2& v) { r.SetAnchorMax(v); });
    t.template Property<Vector2>(
        "pivot", [](const RectTransform& r) { return r.pivot(); },
        [](RectTransform& r, const Vector2& v) { r.SetPivot(v); });
    t.template Property<Vector2>(
        "sizeDelta", [](const RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, const Vector2& v) { r.SetSizeDelta(v); });
    // Last, so a copy sets it once the anchors it is measured from are in place.
    t.template Property<Vector2>(
        "anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); });
});
}  // namespace

}  // namespace quill
