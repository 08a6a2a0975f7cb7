/*
 * Makes an audio source follow the rotor. Each frame Update moves the smoothed rotor_ towards the
 * controller's rotor speed, and Apply derives pitch and volume from that one value. Enabling and
 * disabling both reset it to 0, so the sound winds up from silence each time.
 */
#include "packages/drone/DroneSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/script/TypeInfo.h"
#include "packages/drone/DroneController.h"

namespace quill {

float DroneSound::pitch() const {
    return Mathf::Lerp(minPitch, maxPitch, rotor_);
}

float DroneSound::volume() const {
    return maxVolume * rotor_;
}

void DroneSound::Resolve() {
    // Runs every frame through Update, so a controller or source that appears late, or replaces a
    // destroyed one, is picked up.
    if (!controller.get()) controller = GetComponentInParent<DroneController>();
    if (!source.get()) source = GetComponent<AudioSource>();
}

void DroneSound::OnEnable() {
    Resolve();
    rotor_ = 0;
    // Sets zero volume before Play, so the clip does not start at the source's old loudness.
    Apply();
    AudioSource* s = source.get();
    if (s && s->clip && s->isActiveAndEnabled() && !s->isPlaying()) {
        s->loop = true;
        s->Play();
    }
}

void DroneSound::Update() {
    Resolve();
    DroneController* c = controller.get();
    float target = c ? c->rotorSpeed() : 0.0f;
    // At the default rate of 0.8 per second, reaching a hover speed of 0.65 takes about 0.8 s.
    rotor_ = Mathf::MoveTowards(rotor_, target, spinRate * Time::deltaTime);
    Apply();
}

void DroneSound::OnDisable() {
    rotor_ = 0;
    if (AudioSource* s = source.get()) {
        Apply();
        if (s->isActiveAndEnabled()) s->Stop();
    }
}

void DroneSound::Apply() {
    if (AudioSource* s = source.get()) {
        s->pitch = pitch();
        s->volume = volume();
    }
}

namespace {
Registration<DroneSound, Behaviour> droneSoundType("DroneSound", [](auto& t) {
    t.Field("controller", &DroneSound::controller);
    t.Field("source", &DroneSound::source);
    t.Field("minPitch", &DroneSound::minPitch);
    t.Field("maxPitch", &DroneSound::maxPitch);
    t.Field("maxVolume", &DroneSound::maxVolume);
    t.Field("spinRate", &DroneSound::spinRate);
    t.template ReadOnly<float>("rotor", [](const DroneSound& s) { return s.rotor(); });
    t.template ReadOnly<float>("pitch", [](const DroneSound& s) { return s.pitch(); });
    t.template ReadOnly<float>("volume", [](const DroneSound& s) { return s.volume(); });
});
}  // namespace

}  // namespace quill
