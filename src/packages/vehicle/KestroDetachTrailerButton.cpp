/*
 * Forwards a press of the Button on the same object to DetachTrailer, holding the subscription
 * from Start to OnDestroy.
 */
#include "packages/vehicle/KestroDetachTrailerButton.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace quill {

void KestroDetachTrailerButton::DetachTrailer() {
    onDetachTrailer.Invoke();
    if (detachAction) World::Guard("KestroDetachTrailerButton detach action", detachAction);
}

void KestroDetachTrailerButton::Start() {
    if (auto* b = GetComponent<Button>()) {
        // The lambda holds a Ref, not a raw this, and checks it on each click before calling.
        Ref<KestroDetachTrailerButton> self(this);
        listener_ = b->onClick.AddListener([self] {
            if (KestroDetachTrailerButton* me = self.get()) me->DetachTrailer();
        });
    }
}

void KestroDetachTrailerButton::OnDestroy() {
    // A zero listener_ means Start found no Button, so there is nothing to remove.
    if (auto* b = GetComponent<Button>(); b && listener_) b->onClick.RemoveListener(listener_);
    listener_ = 0;
}

namespace {
Registration<KestroDetachTrailerButton, Behaviour> detachType(
    "KestroDetachTrailerButton", [](auto& t) {
        t.Field("onDetachTrailer", &KestroDetachTrailerButton::onDetachTrailer);
        t.Method("DetachTrailer", &KestroDetachTrailerButton::DetachTrailer);
    });
}  // namespace

}  // namespace quill
