#pragma once
#include <cstdint>

#include "engine/scene/Ref.h"

namespace quill {

class GameObject;

// Which vehicle the player drives now: the one the follow camera was last aimed at, or the
// last vehicle that came into play asking to be driven. Player input goes to it alone.
// `serial` counts the changes, so a camera can tell that a new vehicle arrived.
class KestroPlayerVehicle {
public:
    static GameObject* Get() { return current_.get(); }
    static void Set(GameObject* vehicle);
    static std::uint64_t serial() { return serial_; }
    // Forgets the vehicle (a fresh world).
    static void Clear();

private:
    static inline Ref<GameObject> current_;
    static inline std::uint64_t serial_ = 0;
};

}  // namespace quill
