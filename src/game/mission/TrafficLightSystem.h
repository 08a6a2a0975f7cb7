#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Routine.h"

namespace quill {

class GameObject;

// The scenery's signal heads: shows one of eight light-state objects at a time, stepping on a
// 10 s / 2 s rhythm (green, then amber, for each of four approaches): 48 s a cycle. Purely
// visual; traffic cars obey their own TrafficLightGroup.
class TrafficLightSystem : public Behaviour {
public:
    static constexpr int kStates = 8;

    std::vector<Ref<GameObject>> trafficLights;  // the eight states, in cycle order
    int count = 0;                               // the state shown now

    // Waits `waitTime` seconds, steps to the next state and schedules the step after it.
    Routine Lights(int waitTime);

    void Start() override;

private:
    void Step();
    void Switch(int from, int to);
    GameObject* State(int index) const;
};

}  // namespace quill
