#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class Animator;

// A bus passenger that walks to a target at 1.2 units per second with the animator's "Walk"
// on. A destination target stops it 2 units short ("Walk" off, once); any other target is
// walked onto and the passenger stays there, still walking in place.
class Passanger : public Behaviour {
public:
    static constexpr float kWalkSpeed = 1.2f;
    static constexpr float kStopShort = 2;

    std::string source_stop_tag = "StopA";
    std::string dest_stop_tag = "StopB";
    int32_t fair = 100;
    Vector3 dir;
    bool is_move = false;
    Ref<Animator> anim;
    Ref<Transform> target;
    bool is_destination = false;
    bool allow_to_enter = true;
    Vector3 bus_door_pos;

    void Start() override;
    void Update() override;

    void RunAnimaiton(Ref<Transform> target_position, bool is_m);

private:
    void SetWalk(bool on);
};

}  // namespace quill
