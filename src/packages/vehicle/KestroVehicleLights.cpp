/*
 * Derives two flags from the vehicle controller each frame, braking and reversing, and shows or
 * hides the matching lamp objects. Losing the controller or being disabled clears both flags and
 * darkens both sets.
 */
#include "packages/vehicle/KestroVehicleLights.h"

#include "engine/scene/GameObject.h"
#include "engine/script/TypeInfo.h"
#include "packages/vehicle/KestroCarController.h"

namespace quill {

void KestroVehicleLights::Update() {
    // Looked up each frame: a trailer's driver is whichever truck tows it now.
    KestroCarController* car = GetComponentInParent<KestroCarController>();
    if (!car) {
        OnDisable();
        return;
    }
    reversing_ = car->direction() < 0;
    // The handbrake counts in either direction, the pedal only when moving forward: a pedal at 0.3
    // lights the lamps with direction 1 but not with 0 or -1.
    braking_ = car->handbrakeInput() > 0.5f || (car->direction() > 0 && car->brakeInput() > 0.05f);
    Show(brakeLamps, braking_);
    Show(reverseLamps, reversing_);
}

void KestroVehicleLights::OnDisable() {
    braking_ = reversing_ = false;
    Show(brakeLamps, false);
    Show(reverseLamps, false);
}

// Empty references are skipped, and SetActive is called only for lamps whose own state differs, so
// running this every frame costs little when nothing changes.
void KestroVehicleLights::Show(const std::vector<Ref<GameObject>>& lamps, bool on) {
    for (const Ref<GameObject>& l : lamps)
        if (GameObject* lamp = l.get(); lamp && lamp->activeSelf() != on) lamp->SetActive(on);
}

namespace {
Registration<KestroVehicleLights, Behaviour> vehicleLightsType("KestroVehicleLights",
                                                               [](auto& t) {
                                                                   t.Field("brakeLamps",
                                                                           &KestroVehicleLights::brakeLamps);
                                                                   t.Field("reverseLamps",
                                                                           &KestroVehicleLights::reverseLamps);
                                                               });
}  // namespace

}  // namespace quill
