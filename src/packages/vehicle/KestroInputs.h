#pragma once
#include <algorithm>

namespace quill {

// What a driver asks of a vehicle at one moment: pedals 0..1, steer -1 (full left) .. 1 (full
// right). The controller decides what they mean (braking at a standstill selects reverse).
struct KestroInputs {
    float gas = 0;
    float brake = 0;
    float steer = 0;
    float handbrake = 0;

    KestroInputs Clamped() const {
        return {std::clamp(gas, 0.0f, 1.0f), std::clamp(brake, 0.0f, 1.0f),
                std::clamp(steer, -1.0f, 1.0f), std::clamp(handbrake, 0.0f, 1.0f)};
    }
    // Two devices held at once: the stronger pedal wins, steering adds up.
    static KestroInputs Combine(const KestroInputs& a, const KestroInputs& b) {
        return KestroInputs{std::max(a.gas, b.gas), std::max(a.brake, b.brake), a.steer + b.steer,
                            std::max(a.handbrake, b.handbrake)}
            .Clamped();
    }
    bool operator==(const KestroInputs&) const = default;
};

}  // namespace quill
