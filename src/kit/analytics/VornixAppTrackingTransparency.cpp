/*
 * Keeps the first component to wake as the single instance across scene loads; a later one
 * destroys only itself, not its game object.
 */
#include "kit/analytics/VornixAppTrackingTransparency.h"

#include "engine/scene/World.h"

namespace quill {

void VornixAppTrackingTransparency::Awake() {
    if (VornixAppTrackingTransparency* live = _instance.get(); live && live != this) {
        Destroy(this);
        return;
    }
    _instance = this;
    DontDestroyOnLoad(gameObject());
}

void VornixAppTrackingTransparency::OnDestroy() {
    // Comparing ids keeps a departing duplicate from clearing the live instance.
    if (_instance.rawId() == GetInstanceID()) _instance = nullptr;
}

namespace {
Registration<VornixAppTrackingTransparency, Behaviour> vornixAttType(
    "VornixAppTrackingTransparency", [](auto&) {});
}  // namespace

}  // namespace quill
