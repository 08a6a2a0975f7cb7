#include "game/mission/PedestrianWalker.h"

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace quill {

namespace {
constexpr float kTurnDegrees = 0.01f;
}  // namespace

int PedestrianWalker::pointCount() const {
    const Transform* r = route.get();
    return r ? r->childCount() : 0;
}

void PedestrianWalker::Start() {
    if (!animator) animator = GetComponent<Animator>();
    placed_ = transform()->position();
    started_ = true;
    if (pointCount() == 0) {
        Debug::LogWarning("PedestrianWalker on '" + name() + "': route has no points");
        SetWalk(false);
        return;
    }
    next = ((next % pointCount()) + pointCount()) % pointCount();
    SetWalk(true);
}

void PedestrianWalker::SetWalk(bool on) {
    if (Animator* a = animator.get()) a->SetBool("Walk", on);
}

void PedestrianWalker::FixedUpdate() {
    if (!started_) return;
    // A push is not kept: the walker goes on from where it was pushed to, and one put out of
    // play stays where it was put.
    Rigidbody* body = GetComponent<Rigidbody>();
    if (body) {
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
    if (outOfPlay) return;
    Transform* self = transform();
    const Vector3 here = self->position();
    if (Vector3::Distance(here, placed_) > kMovedAwayDistance) {
        outOfPlay = true;
        SetWalk(false);
        return;
    }
    const int n = pointCount();
    if (n == 0) return;
    float step = speed * float(Time::fixedDeltaTime);
    Vector3 at = here;
    // A short leg may end inside one step: go on to the following point with what is left.
    for (int legs = 0; legs < n && step > 0; ++legs) {
        const Vector3 p = route->GetChild(next % n)->position();
        const Vector3 goal{p.x, here.y, p.z};
        const float left = Vector3::Distance(at, goal);
        if (left > step) {
            at = Vector3::MoveTowards(at, goal, step);
            break;
        }
        at = goal;
        step -= left;
        next = (next + 1) % n;
    }
    const Vector3 ahead = at - here;
    // Turned only at a corner: an unchanged facing is not written again.
    if (ahead.sqrMagnitude() > 1e-8f && Vector3::Angle(self->forward(), ahead) > kTurnDegrees)
        self->LookAt(at + ahead);
    // A body walks by its velocity through the coming step and lands on `at`; moving its
    // Transform would teleport it every step, which costs the physics far more.
    if (body && !body->isKinematic() && Time::fixedDeltaTime > 0)
        body->SetVelocity(ahead * float(1 / Time::fixedDeltaTime));
    else
        self->SetPosition(at);
    placed_ = at;
}

namespace {
Registration<PedestrianWalker, Behaviour> pedestrianWalkerType("PedestrianWalker", [](auto& t) {
    t.Field("route", &PedestrianWalker::route);
    t.Field("speed", &PedestrianWalker::speed);
    t.Field("next", &PedestrianWalker::next);
    t.Field("animator", &PedestrianWalker::animator);
    t.Field("outOfPlay", &PedestrianWalker::outOfPlay);
});
}  // namespace

}  // namespace quill
