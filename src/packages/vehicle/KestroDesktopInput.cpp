/*
 * Holds the last reported key and pad state in statics shared by the whole program, and turns it
 * into driver inputs on request; nothing is polled here, so a key counts as held until it is
 * reported up or ReleaseAll runs.
 */
#include "packages/vehicle/KestroDesktopInput.h"

namespace quill {

void KestroDesktopInput::SetKey(Key key, bool down) {
    // One bit per Key value, so repeated downs or ups change nothing.
    const unsigned bit = 1u << unsigned(key);
    keys_ = down ? (keys_ | bit) : (keys_ & ~bit);
}

bool KestroDesktopInput::IsKeyDown(Key key) {
    return (keys_ & (1u << unsigned(key))) != 0;
}

void KestroDesktopInput::SetGamepad(float gas, float brake, float steer, float handbrake) {
    pad_ = KestroInputs{gas, brake, steer, handbrake}.Clamped();
}

KestroInputs KestroDesktopInput::Keyboard() {
    auto down = [](Key a, Key b) { return IsKeyDown(a) || IsKeyDown(b) ? 1.0f : 0.0f; };
    KestroInputs in;
    in.gas = down(Key::Up, Key::W);
    in.brake = down(Key::Down, Key::S);
    // Opposite keys cancel: Left and D together give 1 - 1 = 0.
    in.steer = down(Key::Right, Key::D) - down(Key::Left, Key::A);
    in.handbrake = IsKeyDown(Key::Space) ? 1.0f : 0.0f;
    return in;
}

KestroInputs KestroDesktopInput::Read(KestroControllerType type) {
    switch (type) {
        case KestroControllerType::Keyboard:
            return Keyboard();
        case KestroControllerType::Gamepad:
            return pad_;
        default:
            return {};
    }
}

KestroInputs KestroDesktopInput::ReadAll() {
    return KestroInputs::Combine(Keyboard(), pad_);
}

void KestroDesktopInput::ReleaseAll() {
    keys_ = 0;
    pad_ = {};
}

}  // namespace quill
