#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class AudioSource;
class DroneController;

// The rotor sound: a looping AudioSource whose pitch and volume follow the controller's rotor
// speed, spun up and down at `spinRate` (rotor speed per second of game time) so arming,
// parking and stick moves are heard as the rotor winding up or down. Disabling it stops the
// sound at once. Both references default to the controller in the object or its parents and
// the AudioSource on the object.
class DroneSound : public Behaviour {
public:
    Ref<DroneController> controller;
    Ref<AudioSource> source;
    float minPitch = 0.6f;  // rotor barely turning
    float maxPitch = 1.3f;  // full deflection
    float maxVolume = 1;
    float spinRate = 0.8f;

    // The smoothed rotor speed (0..1) and what it gives; kept even without a source.
    float rotor() const { return rotor_; }
    float pitch() const;
    float volume() const;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Resolve();
    void Apply();

    float rotor_ = 0;
};

}  // namespace quill
