#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// The lamps a driver behind reads: `brakeLamps` lit while the vehicle brakes (brake pedal
// moving forward, or the handbrake), `reverseLamps` while it drives backwards. Lamps are
// objects shown and hidden (lit glass over the dark one); the driver is the vehicle
// controller on this object or above it (a coupled trailer follows its truck, a parked one is
// dark).
class KestroVehicleLights : public Behaviour {
public:
    std::vector<Ref<GameObject>> brakeLamps;
    std::vector<Ref<GameObject>> reverseLamps;

    bool braking() const { return braking_; }
    bool reversing() const { return reversing_; }

    void Update() override;
    void OnDisable() override;

private:
    void Show(const std::vector<Ref<GameObject>>& lamps, bool on);
    bool braking_ = false, reversing_ = false;
};

}  // namespace quill
