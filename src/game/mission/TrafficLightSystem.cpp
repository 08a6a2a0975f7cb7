#include "game/mission/TrafficLightSystem.h"

#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"

namespace quill {

void TrafficLightSystem::Start() {
    // A short list is only reported here; the cycle still starts and runs until it reaches the
    // missing state.
    if (trafficLights.size() < size_t(kStates))
        Debug::LogError("TrafficLightSystem on '" + name() + "': trafficLights holds " +
                        std::to_string(trafficLights.size()) + " light states, the cycle needs " +
                        std::to_string(kStates));
    StartCoroutine(Lights(10));
}

Routine TrafficLightSystem::Lights(int waitTime) {
    // One routine for the whole cycle (the same timing as one that starts the next routine
    // itself, which clang takes for endless recursion).
    for (;;) {
        co_await WaitForSeconds(waitTime);
        Step();
        // Odd states are the short amber phases.
        waitTime = count % 2 != 0 ? 2 : 10;
    }
}

void TrafficLightSystem::Step() {
    if (count == kStates - 1) {
        count = 0;
        Switch(kStates - 1, 0);
        return;
    }
    ++count;
    // From 3 this turns state 3 off and 4 on. The test can fail only if count was set outside 0 to
    // 7.
    if (count >= 1 && count <= kStates - 1) Switch(count - 1, count);
}

void TrafficLightSystem::Switch(int from, int to) {
    // Both looked up first: a missing state leaves the one shown now lit.
    GameObject* off = State(from);
    GameObject* on = State(to);
    off->SetActive(false);
    on->SetActive(true);
}

GameObject* TrafficLightSystem::State(int index) const {
    // A negative index becomes a huge size_t and fails the same bounds test.
    GameObject* state =
        size_t(index) < trafficLights.size() ? trafficLights[size_t(index)].get() : nullptr;
    if (!state)
        throw std::out_of_range("TrafficLightSystem on '" + name() + "': trafficLights[" +
                                std::to_string(index) + "] is missing");
    return state;
}

namespace {
Registration<TrafficLightSystem, Behaviour> trafficLightSystemType(
    "TrafficLightSystem", [](auto& t) {
        t.Field("trafficLights", &TrafficLightSystem::trafficLights);
        t.Field("count", &TrafficLightSystem::count);
        t.Method("Lights", &TrafficLightSystem::Lights);
    });
}  // namespace

}  // namespace quill
