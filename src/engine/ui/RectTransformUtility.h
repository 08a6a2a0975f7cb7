#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace quill {

class Component;
class RectTransform;

// Conversions between screen points (pixels, origin bottom-left) and UI rectangles. Every
// canvas is a screen-space overlay, so the camera arguments are accepted and not needed: pass
// the event's pressEventCamera, which is null.
class RectTransformUtility {
public:
    // The screen point on the rectangle's plane, in its local units (relative to the pivot).
    // False when the plane is edge-on to the screen.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Component* camera, Vector2* localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Component* camera = nullptr);
    static Vector2 WorldToScreenPoint(const Component* camera, const Vector3& world);
};

}  // namespace quill
