#pragma once

#include <cstdint>

namespace quill {

// Opaque handles. 0 is "none"; a destroyed object's id never comes back to life (the slot's
// generation changes), so a stale id is simply invalid.
using BodyId = std::uint32_t;
using ColliderId = std::uint32_t;
using JointId = std::uint32_t;
using WheelId = std::uint32_t;

inline constexpr std::uint32_t kNoId = 0;
inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
// Every layer but "Ignore Raycast" (layer 2), the default for ray and overlap queries.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);

// Per-axis freezes, same bit values as the component layer's Rigidbody constraints field.
enum BodyConstraint : std::uint8_t {
    kConstraintNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

enum class ForceMode : std::uint8_t {
    Force,           // N, spread over the next step
    Acceleration,    // m/s^2, mass ignored
    Impulse,         // N*s, applied at once
    VelocityChange,  // m/s, applied at once, mass ignored
};

enum class QueryTriggers : std::uint8_t { Collide, Ignore };

}  // namespace quill
