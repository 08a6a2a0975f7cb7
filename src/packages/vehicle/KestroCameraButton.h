#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class KestroCamera;

// The on-screen camera-mode button: a press cycles `kestroCamera` (or, when unset, the active
// follow camera) to its next mode. A Button on the same object calls it by itself; content may
// also bind "ChangeCamera" to any other event.
class KestroCameraButton : public Behaviour {
public:
    Ref<KestroCamera> kestroCamera;

    void ChangeCamera();

    void Start() override;
    void OnDestroy() override;

private:
    int listener_ = 0;
};

}  // namespace quill
