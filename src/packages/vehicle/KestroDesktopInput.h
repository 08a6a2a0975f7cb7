#pragma once
#include "packages/vehicle/KestroControllerType.h"
#include "packages/vehicle/KestroInputs.h"

namespace quill {

// The desktop devices as the kit reads them. The windowed layer feeds key and pad state in;
// headless runs leave it all released. Arrows or WASD drive and steer, space is the handbrake.
class KestroDesktopInput {
public:
    enum class Key { Up, Down, Left, Right, W, A, S, D, Space };

    static void SetKey(Key key, bool down);
    static bool IsKeyDown(Key key);
    // Pad: triggers 0..1 for gas and brake, stick x -1..1, handbrake button 0..1.
    static void SetGamepad(float gas, float brake, float steer, float handbrake);

    // What the devices say now for a controller type: the keyboard for Keyboard, the pad for
    // Gamepad, nothing for the mobile types.
    static KestroInputs Read(KestroControllerType type);
    // Keys and pad both, whatever the type (a desktop build with mobile controls shown).
    static KestroInputs ReadAll();

    static void ReleaseAll();

private:
    static KestroInputs Keyboard();
    static inline unsigned keys_ = 0;
    static inline KestroInputs pad_;
};

}  // namespace quill
