#pragma once

namespace quill {

class GameObject;

// The vehicle the player controls now: the mission's helicopter while the helicopter controls
// are on, otherwise the vehicle kit's player vehicle (the one the follow camera is aimed at).
// None outside a mission with nothing to drive.
struct PlayerVehicle {
    static GameObject* Current();
    // Whether `object` is that vehicle or rides coupled to it (a trailer in its hierarchy).
    static bool Owns(const GameObject* object);
};

}  // namespace quill
