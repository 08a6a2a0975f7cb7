#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

// Our data go to Bullet component for component: Bullet's maths does not depend on
// handedness, so the engine's left-handed, y-up, z-forward numbers mean the same thing there.
namespace quill {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3{v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion{q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    btQuaternion r = ToBt(q);
    if (r.length2() < 1e-12f) r = btQuaternion::getIdentity();
    return btTransform(r.normalized(), ToBt(p));
}

}  // namespace quill
