#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// Holder of the iOS tracking-authorisation step. This build has no such prompt, so the
// component only registers itself: single instance, surviving scene loads.
class VornixAppTrackingTransparency : public Behaviour {
public:
    static VornixAppTrackingTransparency* instance() { return _instance.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Ref<VornixAppTrackingTransparency> _instance;
};

}  // namespace quill
