#include "game/session/ActiveInActive.h"

namespace quill {

void ActiveInActive::OnEnable() {
    // The routine ends by itself when the object becomes inactive.
    StartCoroutine(Blink());
}

Routine ActiveInActive::Blink() {
    for (;;) {
        co_await WaitForSeconds(0.3);
        isActive = !isActive;
        obj->SetEnabled(isActive);
    }
}

namespace {
Registration<ActiveInActive, Behaviour> activeInActiveType("ActiveInActive", [](auto& t) {
    t.Field("obj", &ActiveInActive::obj);
    t.Field("isActive", &ActiveInActive::isActive);
});
}  // namespace

}  // namespace quill
