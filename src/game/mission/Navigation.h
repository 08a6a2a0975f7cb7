#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class LineRenderer;

// The guide line from the player's vehicle to the next path point. The vehicle is taken from
// the follow camera 3 s after activation (the mission has spawned it by then); until then the
// line is left as it is. Only the first path point is used.
class Navigation : public Behaviour {
public:
    static constexpr float kPlayerDelay = 3;

    Ref<LineRenderer> lineRenderer;
    std::vector<Ref<Transform>> pathPoints;
    Ref<Transform> player;
    bool isReady = false;

    void OnEnable() override;
    void Update() override;
    void SetPlayer();

private:
    void Draw();
};

}  // namespace quill
