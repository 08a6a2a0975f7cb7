/*
 * Trails a drone from behind and above. Each LateUpdate picks the object to follow, eases a stored
 * yaw toward its heading, then places and aims the camera from that yaw alone, so the drone's
 * pitch and roll do not tilt the view. Until `placed_` is set, yaw and position snap instead of
 * easing.
 */
#include "packages/drone/DroneCamera.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"
#include "packages/drone/DroneController.h"

namespace quill {

// A set target wins; otherwise the first active drone whose body is not kinematic is taken, and
// one without a Rigidbody qualifies. The search repeats each frame, so the camera can change
// drones.
GameObject* DroneCamera::Followed() const {
    if (GameObject* t = target.get()) return t;
    for (DroneController* d : FindObjectsOfType<DroneController>()) {
        if (!d->isActiveAndEnabled()) continue;
        auto* body = d->GetComponent<Rigidbody>();
        if (body && body->isKinematic()) continue;
        return d->gameObject();
    }
    return nullptr;
}

void DroneCamera::LateUpdate() {
    GameObject* t = Followed();
    if (!t) return;
    const Transform* tt = t->transform();
    const Vector3 f = tt->forward();
    // Yaw is 0 along +z and 90 along +x.
    const float wantYaw = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    const float dt = Time::deltaTime;
    // The exponential factor makes easing independent of frame rate: at damping 5, two steps of
    // 0.1 s leave 37% of the gap, as one step of 0.2 s does.
    if (!placed_ || rotationDamping <= 0)
        yaw_ = wantYaw;
    else
        yaw_ = Mathf::LerpAngle(yaw_, wantYaw, 1 - std::exp(-rotationDamping * dt));
    const Quaternion heading = Quaternion::Euler(0, yaw_, 0);
    const Vector3 want = tt->position() + heading * Vector3{0, height, -distance};
    Transform* me = transform();
    if (!placed_ || followDamping <= 0)
        me->SetPosition(want);
    else
        me->SetPosition(Vector3::Lerp(me->position(), want, 1 - std::exp(-followDamping * dt)));
    placed_ = true;
    // Aims from the camera's actual position, not from `want`, so the view stays on the drone's
    // path while the position lags.
    const Vector3 look = tt->position() + heading * Vector3{0, 1, lookAhead};
    me->SetRotation(Quaternion::LookRotation(look - me->position(), Vector3::up()));
}

namespace {
Registration<DroneCamera, Behaviour> droneCameraType("DroneCamera", [](auto& t) {
    t.Field("target", &DroneCamera::target);
    t.Field("distance", &DroneCamera::distance);
    t.Field("height", &DroneCamera::height);
    t.Field("lookAhead", &DroneCamera::lookAhead);
    t.Field("followDamping", &DroneCamera::followDamping);
    t.Field("rotationDamping", &DroneCamera::rotationDamping);
});
}  // namespace

}  // namespace quill
