/*
 * Claims the single host slot in Awake or destroys the newcomer; the winner has VornixMax copy its
 * ad settings, and OnDestroy frees the slot.
 */
#include "kit/ads/VornixAds.h"

#include "engine/scene/World.h"
#include "kit/ads/VornixMax.h"

namespace quill {

void VornixAds::Awake() {
    if (VornixAds* live = instance.get(); live && live != this) {
        Destroy(this);
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    VornixMax::LoadAdSettings();
}

void VornixAds::OnDestroy() {
    // A destroyed duplicate must not clear the live host.
    if (instance.rawId() == GetInstanceID()) instance = nullptr;
}

namespace {
Registration<VornixAds, Behaviour> vornixAdsType("VornixAds", [](auto&) {});
}  // namespace

}  // namespace quill
