#pragma once

#include <cstdint>

#include "engine/core/Vector3.h"

namespace quill {

// Grip against slip: full `extremumValue` up to `extremumSlip`, falling linearly to
// `asymptoteValue` at `asymptoteSlip` and staying there; `stiffness` scales the whole curve.
// The value times the wheel's load is the most friction force the tyre can give.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
};

// A raycast wheel. Its suspension hangs from `position` (body space) along the body's -y; the
// wheel faces the body's +z, turned about the body's +y by `steerAngle`.
struct WheelDesc {
    Vector3 position{0.0f, 0.0f, 0.0f};
    float radius = 0.5f;
    float mass = 20.0f;
    float suspensionDistance = 0.3f;
    // Where tyre and suspension forces act: metres above the base of the wheel at rest.
    float forceAppPointDistance = 0.0f;
    float wheelDampingRate = 0.25f;  // N*m per rad/s of spin, slows a free wheel

    float spring = 35000.0f;  // N/m
    float damper = 4500.0f;   // N*s/m
    // Rest point of the suspension: 1 fully extended, 0 fully compressed. At rest under its share
    // of the body's weight the wheel sits there, whatever the spring.
    float targetPosition = 0.5f;

    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    float motorTorque = 0.0f;  // N*m, positive drives forwards
    float brakeTorque = 0.0f;  // N*m, >= 0
    float steerAngle = 0.0f;   // degrees, positive turns right (towards +x)
    bool enabled = true;

    std::uint64_t owner = 0;
    void* user = nullptr;
};

}  // namespace quill
