/*
 * Puts the camera at a fixed offset from the target on enabling, then circles it every frame.
 * Awake publishes the component in the static `Instance`. Without a camera or a target, both steps
 * do nothing.
 */
#include "game/mission/MissionCompleteCinimatic.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace quill {

void MissionCompleteCinimatic::Awake() {
    Instance = this;
}

void MissionCompleteCinimatic::OnEnable() {
    Transform* c = cam.get();
    Transform* t = target.get();
    if (c && t) c->SetPosition(t->position() + kStartOffset);
}

void MissionCompleteCinimatic::Update() {
    Transform* c = cam.get();
    Transform* t = target.get();
    if (!c || !t) return;
    // Scaling by deltaTime keeps the turn independent of frame rate: a frame of 0.02 s turns 0.6
    // degrees, a full circle takes 12 s.
    c->RotateAround(t->position(), Vector3::up(), kDegreesPerSecond * float(Time::deltaTime));
    // Aiming comes after the move, so it uses this frame's camera position.
    c->LookAt(t->position());
}

namespace {
Registration<MissionCompleteCinimatic, Behaviour> missionCompleteCinimaticType(
    "MissionCompleteCinimatic", [](auto& t) {
        t.StaticField("Instance", &MissionCompleteCinimatic::Instance);
        t.Field("cam", &MissionCompleteCinimatic::cam);
        t.Field("target", &MissionCompleteCinimatic::target);
    });
}  // namespace

}  // namespace quill
