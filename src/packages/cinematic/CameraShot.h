#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

enum class ShotEase { Linear, EaseIn, EaseOut, EaseInOut, SmoothStep };

// One keyframe of a camera director: the pose is this object's world position and rotation
// (or, with `lookAt`, the rotation that faces that object). The camera travels from where the
// previous shot left it to this pose over `duration` seconds, shaped by `ease`; a `cut` shot
// jumps there at once and holds it for its duration.
class CameraShot : public Behaviour {
public:
    float duration = 2;
    ShotEase ease = ShotEase::EaseInOut;
    bool cut = false;
    Ref<GameObject> lookAt;

    Vector3 position() const;
    // The rotation this shot wants for a camera at `cameraPosition`.
    Quaternion RotationAt(const Vector3& cameraPosition) const;

    // Maps 0..1 through an easing curve (in, out, in-out are quadratic).
    static float Evaluate(ShotEase ease, float t);
};

}  // namespace quill
