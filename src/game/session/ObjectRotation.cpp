/*
 * Turns the object each frame by `speed` times the frame's length, so a speed of 90 and a 0.02 s
 * frame give a 1.8 degree step.
 */
#include "game/session/ObjectRotation.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace quill {

void ObjectRotation::Update() {
    const float step = speed * Time::deltaTime;
    // Each chosen axis gets its own rotation, x before y before z.
    if (x) transform()->Rotate({step, 0, 0});
    if (y) transform()->Rotate({0, step, 0});
    if (z) transform()->Rotate({0, 0, step});
}

namespace {
Registration<ObjectRotation, Behaviour> rotationType("ObjectRotation", [](auto& t) {
    t.Field("speed", &ObjectRotation::speed);
    t.Field("x", &ObjectRotation::x);
    t.Field("y", &ObjectRotation::y);
    t.Field("z", &ObjectRotation::z);
});
}  // namespace

}  // namespace quill
