#pragma once

namespace quill {

// A wheel's suspension spring: stiffness, damping and the rest point of its travel
// (0 fully compressed, 1 fully extended).
struct JointSpring {
    float spring = 35000.0f;  // N/m
    float damper = 4500.0f;   // N*s/m
    float targetPosition = 0.5f;
};

}  // namespace quill
