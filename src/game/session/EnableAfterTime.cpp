/*
 * Starts a timer on enable that later activates another object; the name given to Invoke must
 * match the method registered below.
 */
#include "game/session/EnableAfterTime.h"

#include "engine/scene/GameObject.h"

namespace quill {

void EnableAfterTime::OnEnable() {
    // `obj` is not hidden first, so it keeps its state until then.
    Invoke("ActivateAfterTime", 3);
}

void EnableAfterTime::ActivateAfterTime() {
    obj->SetActive(true);
}

namespace {
Registration<EnableAfterTime, Behaviour> enableAfterTimeType("EnableAfterTime", [](auto& t) {
    t.Field("obj", &EnableAfterTime::obj);
    t.Method("ActivateAfterTime", &EnableAfterTime::ActivateAfterTime);
});
}  // namespace

}  // namespace quill
