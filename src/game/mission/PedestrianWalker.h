#pragma once
#include <cstdint>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class Animator;

// A pedestrian walking a pavement loop: the children of `route`, in order, round and round,
// at `speed` metres per second on its own height, facing the way it walks, with the
// animator's "Walk" on. A walker put somewhere else by anyone but itself (a hit takes it to
// 50000 on every axis) is out of play: it stops where it was put and does not walk back. Its
// body's velocity is cleared each step, so a nudge does not carry it away.
class PedestrianWalker : public Behaviour {
public:
    // A move this long between two of its own steps is not its own.
    static constexpr float kMovedAwayDistance = 5;

    Ref<Transform> route;
    float speed = 1.3f;
    int32_t next = 0;  // the route point walked to
    Ref<Animator> animator;
    bool outOfPlay = false;

    void Start() override;
    void FixedUpdate() override;

    int pointCount() const;

private:
    void SetWalk(bool on);

    Vector3 placed_;  // where its last step left it
    bool started_ = false;
};

}  // namespace quill
