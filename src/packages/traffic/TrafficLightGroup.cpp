/*
 * Works out which direction of a junction may go from nothing but a clock and the phase lengths.
 * LightAt holds the whole rule; Light, activeDirection and ShowLamps feed it the same elapsed_, so
 * what cars read and what the lamps show agree. Awake sets that clock and Update advances it
 * before refreshing the lamps.
 */
#include "packages/traffic/TrafficLightGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/script/TypeInfo.h"

namespace quill {

namespace {

// Negative, NaN and infinite lengths count as 0, so the sums built from them never go below zero
// or turn into NaN.
float Span(float seconds) {
    return std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

}  // namespace

float TrafficLightGroup::cycleLength() const {
    float slot = Span(greenTime) + Span(yellowTime) + Span(allRedTime);
    return slot * float(std::max(1, directions));
}

TrafficLight TrafficLightGroup::LightAt(int direction, double seconds) const {
    const int count = std::max(1, directions);
    if (direction < 0 || direction >= count) return TrafficLight::Red;
    const double green = Span(greenTime), yellow = Span(yellowTime);
    const double slot = green + yellow + Span(allRedTime);
    // With no phase of any length, fmod by zero would give NaN, so every valid direction is green
    // instead.
    if (slot <= 0) return TrafficLight::Green;
    double t = std::fmod(seconds, slot * count);
    if (t < 0) t += slot * count;
    // With the defaults a slot is 14.5 s and the cycle 29 s: -1 wraps to 28, turn 1, 13.5 s in, so
    // red. The min keeps a quotient rounded up to count inside the last turn.
    int turn = std::min(count - 1, int(t / slot));
    if (turn != direction) return TrafficLight::Red;
    double in = t - turn * slot;
    if (in < green) return TrafficLight::Green;
    if (in < green + yellow) return TrafficLight::Yellow;
    return TrafficLight::Red;
}

TrafficLight TrafficLightGroup::Light(int direction) const {
    // Tested before the range check, so a dark group gives green even for a direction it doesn't
    // have.
    if (!isActiveAndEnabled()) return TrafficLight::Green;
    return LightAt(direction, elapsed_);
}

int TrafficLightGroup::activeDirection() const {
    if (!isActiveAndEnabled()) return -1;
    for (int d = 0; d < std::max(1, directions); ++d)
        if (LightAt(d, elapsed_) != TrafficLight::Red) return d;
    return -1;
}

void TrafficLightGroup::Awake() {
    elapsed_ = offset;
}

void TrafficLightGroup::OnEnable() {
    ShowLamps(false);
}

void TrafficLightGroup::Update() {
    elapsed_ += Time::deltaTime;
    ShowLamps(false);
}

void TrafficLightGroup::OnDisable() {
    ShowLamps(true);
}

void TrafficLightGroup::ShowLamps(bool dark) {
    const int count = std::max(1, directions);
    for (int d = 0; d < count; ++d) {
        const TrafficLight now = LightAt(d, elapsed_);
        auto show = [&](const std::vector<Ref<GameObject>>& lamps, TrafficLight light) {
            // Lamp lists may be shorter than the number of directions, or hold empty entries.
            if (size_t(d) >= lamps.size()) return;
            if (GameObject* lamp = lamps[size_t(d)].get()) {
                bool on = !dark && now == light;
                if (lamp->activeSelf() != on) lamp->SetActive(on);
            }
        };
        show(greenLamps, TrafficLight::Green);
        show(yellowLamps, TrafficLight::Yellow);
        show(redLamps, TrafficLight::Red);
    }
}

namespace {
Registration<TrafficLightGroup, Behaviour> trafficLightGroupType("TrafficLightGroup", [](auto& t) {
    t.Field("directions", &TrafficLightGroup::directions);
    t.Field("greenTime", &TrafficLightGroup::greenTime);
    t.Field("yellowTime", &TrafficLightGroup::yellowTime);
    t.Field("allRedTime", &TrafficLightGroup::allRedTime);
    t.Field("offset", &TrafficLightGroup::offset);
    t.Field("greenLamps", &TrafficLightGroup::greenLamps);
    t.Field("yellowLamps", &TrafficLightGroup::yellowLamps);
    t.Field("redLamps", &TrafficLightGroup::redLamps);
    t.template ReadOnly<float>("elapsed",
                               [](const TrafficLightGroup& g) { return float(g.elapsed()); });
    t.template ReadOnly<int>("activeDirection",
                             [](const TrafficLightGroup& g) { return g.activeDirection(); });
});
}  // namespace

}  // namespace quill
