/*
 * Turns a press of the Button on the same object into a camera mode change: Start adds a listener
 * that calls ChangeCamera, and OnDestroy removes it by the id kept in `listener_`.
 */
#include "packages/vehicle/KestroCameraButton.h"

#include "engine/ui/Button.h"
#include "packages/vehicle/KestroCamera.h"

namespace quill {

void KestroCameraButton::ChangeCamera() {
    KestroCamera* cam = kestroCamera.get();
    if (!cam) cam = KestroCamera::Current();
    if (cam) cam->ChangeCamera();
}

void KestroCameraButton::Start() {
    if (auto* b = GetComponent<Button>()) {
        // The listener captures a Ref and checks it at each press, so it doesn't rely on a raw
        // `this`.
        Ref<KestroCameraButton> self(this);
        listener_ = b->onClick.AddListener([self] {
            if (KestroCameraButton* me = self.get()) me->ChangeCamera();
        });
    }
}

void KestroCameraButton::OnDestroy() {
    if (auto* b = GetComponent<Button>(); b && listener_) b->onClick.RemoveListener(listener_);
    listener_ = 0;
}

namespace {
Registration<KestroCameraButton, Behaviour> cameraButtonType("KestroCameraButton", [](auto& t) {
    t.Field("kestroCamera", &KestroCameraButton::kestroCamera);
    t.Method("ChangeCamera", &KestroCameraButton::ChangeCamera);
});
}  // namespace

}  // namespace quill
