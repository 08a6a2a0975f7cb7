/*
 * Answers a director's questions about one shot: where the camera should be, how it should be
 * turned and how far eased progress has come. Poses are read from the transforms at call time, not
 * cached.
 */
#include "packages/cinematic/CameraShot.h"

#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace quill {

Vector3 CameraShot::position() const {
    return transform()->position();
}

Quaternion CameraShot::RotationAt(const Vector3& cameraPosition) const {
    if (GameObject* target = lookAt.get()) {
        // The limit below applies to the squared length, so 1e-8 means a distance of 0.0001, too
        // short to give a dependable direction.
        Vector3 to = target->transform()->position() - cameraPosition;
        // Standing on the target leaves the shot's own rotation.
        if (to.sqrMagnitude() > 1e-8f) return Quaternion::LookRotation(to);
    }
    return transform()->rotation();
}

float CameraShot::Evaluate(ShotEase ease, float t) {
    // Clamping lets callers overshoot. EaseInOut joins two parabolas at 0.5: 0.25 gives 0.125 and
    // 0.75 gives 0.875.
    t = Mathf::Clamp01(t);
    switch (ease) {
        case ShotEase::Linear:
            return t;
        case ShotEase::EaseIn:
            return t * t;
        case ShotEase::EaseOut:
            return t * (2 - t);
        case ShotEase::EaseInOut:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case ShotEase::SmoothStep:
            return t * t * (3 - 2 * t);
    }
    return t;
}

namespace {
Registration<CameraShot, Behaviour> cameraShotType("CameraShot", [](auto& t) {
    t.Field("duration", &CameraShot::duration);
    t.Field("ease", &CameraShot::ease, {"Linear", "EaseIn", "EaseOut", "EaseInOut", "SmoothStep"});
    t.Field("cut", &CameraShot::cut);
    t.Field("lookAt", &CameraShot::lookAt);
});
}  // namespace

}  // namespace quill
