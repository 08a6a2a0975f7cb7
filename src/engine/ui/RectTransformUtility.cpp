/*
 * Maps screen points into a rectangle's local units by casting a ray along the screen's depth axis
 * onto its plane, and builds the hit test on that. The layout is brought up to date first, so the
 * answer fits the current anchors.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace quill {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              Vector2 screenPoint,
                                                              const Component* camera,
                                                              Vector2* localPoint) {
    (void)camera;
    if (!rect || !rect->transform()) return false;
    rect->UpdateLayout();
    Transform* t = rect->transform();
    // Squashed flat (a dialog scaled to 0 before it opens): no point lies on it.
    Vector3 scale = t->lossyScale();
    if (scale.x == 0 || scale.y == 0) return false;
    // A ray straight into the screen, met with the rectangle's plane.
    Vector3 normal = t->rotation() * Vector3::forward();
    Vector3 origin{screenPoint.x, screenPoint.y, 0};
    Vector3 dir = Vector3::forward();
    float facing = Vector3::Dot(dir, normal);
    // Nearly edge-on, the division below would blow up.
    if (std::fabs(facing) < 1e-6f) return false;
    // Distance along the ray to the plane; an unrotated rectangle at z 50 gives 50.
    float along = Vector3::Dot(t->position() - origin, normal) / facing;
    Vector3 local = t->InverseTransformPoint(origin + dir * along);
    if (localPoint) *localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect,
                                                        Vector2 screenPoint,
                                                        const Component* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, &local)) return false;
    // Tested in local units, so a rotated or scaled rectangle is hit by its real shape, not by its
    // screen bounds.
    return rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Component* camera, const Vector3& world) {
    (void)camera;
    return {world.x, world.y};
}

}  // namespace quill
