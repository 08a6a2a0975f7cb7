#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace quill {

class Canvas;

// The layout rectangle of a UI object, a component beside its Transform. Anchors are fractions
// of the parent's rectangle; the pivot is a fraction of this one. `anchoredPosition` is the
// pivot's offset from the anchor reference point and is kept in step with the Transform's local
// position both ways: setting it moves the Transform, and a move of the Transform from outside
// (a tween, SetParent, SetLocalPosition) becomes the new anchored position at the next layout.
// Rotation and scale come from the Transform. The rectangle of a root canvas is the screen.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    // Size beyond the distance between the anchors (the plain size when the anchors meet).
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    // Sets sizeDelta so the rectangle gets `size` along the axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // This rectangle in its own units, relative to the pivot.
    Rect rect() const;
    // Corners on the screen (pixels, origin bottom-left): bottom-left, top-left, top-right,
    // bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The screen-space bounds of the corners.
    Rect GetWorldRect() const;
    // The root canvas this rectangle is laid out on, or null.
    Canvas* canvas() const;

    // Brings the Transforms from the root down to this one in line with the layout.
    void UpdateLayout() const;
    // Only this one (the parent's size is computed, its position is not needed).
    void SyncWithTransform() const;
    // The same with the parent's rectangle already known (a pass from the root down); returns
    // this rectangle for the children. Not for a root canvas's own object.
    Rect SyncWithParentRect(const Rect& parent) const;

    // Moves on every change of anchors, pivot, size or anchored position of any rectangle.
    static std::uint64_t edits() { return edits_; }

    void Awake() override { SyncWithTransform(); }
    void OnEnable() override { SyncWithTransform(); }

private:
    Rect ParentRect() const;
    Rect RectIn(const Rect& parent) const;
    Vector2 AnchorReference(const Rect& parent) const;
    template <class F>
    void Change(F&& apply);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchored_;
    // The local position this component last wrote; any other value was put there from outside.
    mutable Vector3 written_;
    mutable bool hasWritten_ = false;
    static std::uint64_t edits_;
};

}  // namespace quill
