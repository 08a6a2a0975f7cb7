/*
 * Walks a passenger straight towards a target, a little each frame. RunAnimaiton sets the target
 * and switches the walk on, Update does the moving, and `is_destination` picks between stopping
 * short and walking onto the spot. Arriving does not clear `is_move`, so Update goes on turning
 * the passenger to its target.
 */
#include "game/mission/Passanger.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace quill {

void Passanger::Start() {
    // Fetched before SetWalk, which does nothing without it. RunAnimaiton has to be called after
    // Start, since Start switches the walk off again.
    anim = GetComponent<Animator>();
    SetWalk(false);
    is_move = false;
}

void Passanger::SetWalk(bool on) {
    if (Animator* a = anim.get()) a->SetBool("Walk", on);
}

void Passanger::RunAnimaiton(Ref<Transform> target_position, bool is_m) {
    source_stop_tag.clear();
    target = target_position;
    Transform* t = target.get();
    if (!t) return;
    const Vector3 own = transform()->position();
    Vector3 p = t->position();
    // Moves the target object itself to the passenger's height, so anything else using that
    // Transform sees the change. The walk is then level and the distance purely horizontal.
    t->SetPosition({p.x, own.y, p.z});
    dir = (t->position() - own).normalized();
    is_move = is_m;
    SetWalk(true);
}

void Passanger::Update() {
    if (!is_move) return;
    Transform* t = target.get();
    if (!t) return;
    Transform* self = transform();
    const Vector3 own = self->position();
    const Vector3 goal = t->position();
    const float d = Vector3::Distance(own, goal);
    dir = (goal - own).normalized();
    // The goal at the passenger's own height, so that LookAt does not tilt the body.
    const Vector3 level{goal.x, own.y, goal.z};
    self->LookAt(level);
    // At 60 frames per second this is 0.02 units.
    const float step = kWalkSpeed * float(Time::deltaTime);
    if (d > kStopShort && is_destination) {
        self->SetPosition(Vector3::MoveTowards(own, goal, step));
    } else if (is_destination) {
        // A latch: "Walk" is switched off on the first frame within range and not again on later
        // ones.
        if (allow_to_enter) {
            allow_to_enter = false;
            SetWalk(false);
        }
    } else {
        self->SetPosition(Vector3::MoveTowards(own, level, step));
    }
}

namespace {
Registration<Passanger, Behaviour> passangerType("Passanger", [](auto& t) {
    t.Field("source_stop_tag", &Passanger::source_stop_tag);
    t.Field("dest_stop_tag", &Passanger::dest_stop_tag);
    t.Field("fair", &Passanger::fair);
    t.Field("dir", &Passanger::dir);
    t.Field("is_move", &Passanger::is_move);
    t.Field("anim", &Passanger::anim);
    t.Field("target", &Passanger::target);
    t.Field("is_destination", &Passanger::is_destination);
    t.Field("allow_to_enter", &Passanger::allow_to_enter);
    t.Field("bus_door_pos", &Passanger::bus_door_pos);
    t.Method("RunAnimaiton", &Passanger::RunAnimaiton);
});
}  // namespace

}  // namespace quill
