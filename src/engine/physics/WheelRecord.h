#pragma once

#include "engine/physics/PhysicsIds.h"
#include "engine/physics/WheelDesc.h"
#include "engine/physics/WheelHit.h"

namespace quill {

struct BodyRecord;

struct WheelRecord {
    WheelId id = kNoId;
    BodyRecord* body = nullptr;
    WheelDesc desc;
    float sprungMass = 0.0f;
    bool grounded = false;
    WheelHit hit;
    float extension = 0.0f;   // current suspension length, 0 .. suspensionDistance
    float omega = 0.0f;       // spin, rad/s
    float spinExcess = 0.0f;  // spin beyond rolling, from torque the tyre could not pass on
    float spinAngle = 0.0f;   // radians, for the wheel's drawn pose
    // A braked tyre at rest sticks to the ground point where it stopped, so pushes that come
    // after the wheels are solved (a trailer's hitch) cannot walk the vehicle along.
    bool anchored = false;
    ColliderId anchorCollider = kNoId;
    Vector3 anchor{0.0f, 0.0f, 0.0f};  // world point, on static ground only
};

}  // namespace quill
