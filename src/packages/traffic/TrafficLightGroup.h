#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class GameObject;

enum class TrafficLight { Green, Yellow, Red };

// The signals of one junction. Its `directions` take turns: direction 0 green for
// `greenTime`, yellow for `yellowTime`, then every direction red for `allRedTime`, then
// direction 1, and so on, on scaled game time from when the group first became active (plus
// `offset`, to stagger neighbouring junctions). Stop-line waypoints bind to a group and a
// direction. Optional lamp objects per direction (index = direction) are shown while that
// direction has that light. A group that is inactive or disabled is dark: every direction
// reads green, so traffic flows as at an unsignalled junction.
class TrafficLightGroup : public Behaviour {
public:
    int directions = 2;
    float greenTime = 10;
    float yellowTime = 3;
    float allRedTime = 1.5f;
    float offset = 0;
    std::vector<Ref<GameObject>> greenLamps;
    std::vector<Ref<GameObject>> yellowLamps;
    std::vector<Ref<GameObject>> redLamps;

    float cycleLength() const;
    // The light `direction` shows `seconds` into the cycle (any value; it repeats).
    TrafficLight LightAt(int direction, double seconds) const;
    // Now. Directions outside 0..directions-1 are always red.
    TrafficLight Light(int direction) const;
    // Seconds of the group's own clock (starts at `offset`).
    double elapsed() const { return elapsed_; }
    // The direction on green or yellow now, or -1 during the all-red gap (or when dark).
    int activeDirection() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void ShowLamps(bool dark);

    double elapsed_ = 0;
};

}  // namespace quill
